"""parkguide on a pipe: a whole session, and the end of input."""
import re
import unittest

import termtest

MENU = ("===================\n"
        " 1. 주차           \n"
        " 2. 출차           \n"
        " 3. 주차 상황 출력 \n"
        " 4. 차량 정보 출력 \n"
        " 5. 종료           \n"
        "===================\n"
        "번호 입력 : \n")
EMPTY = (" 1[    ]  2[    ]  3[    ]  4[    ]  5[    ] \n"
         " 6[    ]  7[    ]  8[    ]  9[    ] 10[    ] \n\n")
CAR = "차량 번호 입력 : \n"
SLOT = "주차 번호 입력(다음 층 0) : \n"


def title(n):
    return "===================[B%d층]===================\n" % n


def run_frozen(stdin):
    """Runs parkguide with the clock stopped at a known moment when
    libfaketime is installed; otherwise on the real clock (None for the
    stamp).  A stopped clock, not one started there: on a busy machine a
    second may pass between parking and looking up."""
    stamp = None
    if termtest.faketime_lib():
        stamp = "2024-2-29 23:59:40"
    r = termtest.run("parkguide", stdin, env={"TZ": "UTC"}, frozen="2024-02-29 23:59:40")
    return r.status, r.out, stamp


class ParkGuide(unittest.TestCase):
    def test_session(self):
        status, out, stamp = run_frozen(
            "1\n1234\n0\n7\n3\n4\n1234\n2\n1234\n3\n5\n")
        self.assertEqual(status, 0)
        b2_taken = (" 1[    ]  2[    ]  3[    ]  4[    ]  5[    ] \n"
                    " 6[    ]  7[1234]  8[    ]  9[    ] 10[    ] \n\n")
        if stamp is None:
            found = re.search(r"주차 시각 : (\d+-\d+-\d+ \d+:\d+:\d+)\n", out)
            self.assertIsNotNone(found, out)
            stamp = found.group(1)
            out = re.sub(r"주차 기간 : 0-0-0 0:0:\d+\n", "주차 기간 : 0-0-0 0:0:0\n", out)
        expected = (
            MENU + CAR +
            "주차 가능 공간\nB1층 : 10자리 \nB2층 : 10자리 \nB3층 : 10자리 \n\n" +
            title(1) + EMPTY + SLOT + title(2) + EMPTY + SLOT +
            "================[주차 완료]=================\n\n" +
            MENU + title(1) + EMPTY + title(2) + b2_taken + title(3) + EMPTY +
            MENU + CAR + "주차 시각 : " + stamp + "\n주차 기간 : 0-0-0 0:0:0\n\n" +
            MENU + CAR + "주차 기간 : 0-0-0 0:0:0\n\n" +
            "================[출차 완료]=================\n\n" +
            MENU + title(1) + EMPTY + title(2) + EMPTY + title(3) + EMPTY +
            MENU)
        self.assertEqual(out, expected)

    def test_end_of_input_ends_with_status_0(self):
        for stdin in ["", "1\n12\n", "1\n12\n0\nabc", "zzz\n" * 3, "2\n"]:
            r = termtest.run("parkguide", stdin)
            self.assertEqual(r.status, 0, stdin)
            self.assertTrue(r.out.endswith(": \n"), r)


if __name__ == "__main__":
    termtest.main()
