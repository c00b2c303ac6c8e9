"""The five reservation programs run on pipes, as a script would use them."""
import subprocess
import time
import unittest

import termtest

EDITIONS = ["meetroom", "windowseat", "windowseat7", "meetroom2", "rentcar"]

MEETROOM_MENU = ("\n===[ 회의실 예약 시스템 ]===\n1. 사번 등록/삭제\n2. 로그인/로그아웃\n"
                 "3. 회의실 예약\n4. 예약 상태 조회\n0. 종료\n" + "-" * 27 + "\n> 번호 선택 : ")

MAY_2024_17 = ("\n============< 2024.  5 >============\n\n"
               + "-" * 36 + "\n"
               "  Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
               + "-" * 36 + "\n"
               "                   1    2    3    4\n"
               "    5    6    7    8    9   10   11\n"
               "   12   13   14   15   16  *17   18\n"
               "   19   20   21   22   23   24   25\n"
               "   26   27   28   29   30   31\n"
               + "-" * 36 + "\n")


def start(name):
    return subprocess.Popen(termtest.command(termtest.program(name)), stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env=termtest.base_env())


class Sessions(unittest.TestCase):
    def test_meetroom_books_and_asks(self):
        script = "1\n11\n1111\n2\n11\n1111\n3 2024 5\n17\n4\n2024 5\n17\n0\n\n"
        r = termtest.run("meetroom", script)
        self.assertEqual(r.status, 0)
        M = MEETROOM_MENU
        self.assertEqual(
            r.out,
            M + "\n[ 사번 등록/삭제 ]\n\n> 사번(1-9999) : > 비밀번호(0-9999) : "
            "# 11번이 등록되었습니다!\n\n>> 현재 등록된 사번(비밀번호) :    11(****)\n\n"
            + M + "\n[ 로그인 ]\n\n> 사번 : > 비밀번호 : # 로그인 되었습니다!\n"
            + M + "\n[ 회의실 예약 ]\n\n> 년, 월 입력 : "
            + MAY_2024_17.replace("*17", " 17")
            + "# 날짜를 선택하세요 : @ 회의실 예약이 등록되었습니다!\n"
            + M + "\n[ 회의실 예약 상태 조회 ]\n\n> 년, 월 입력 : " + MAY_2024_17
            + "# 날짜를 선택하세요 : @ 1건의 예약된 스케줄이 있습니다!\n" + M)

    def test_each_edition_books_and_counts(self):
        cases = {
            "windowseat": ("3\n2024, 5 9\n17\n4\n2024 5\n17\n",
                           "@ 창가석 예약이 등록되었습니다!\n",
                           "@ 1건의 예약된 스케줄이 있습니다!\n"),
            "windowseat7": ("3\n2024,5\n17\n4\n2024 5\n17\n",
                            "@ 창가석 예약이 등록되었습니다!\n",
                            "@ 1건의 예약된 스케줄이 있습니다!\n"),
            "meetroom2": ("3\n2024 5\n17\n3\n2024 5\n17\n4\n2024 5\n",
                          "@ 회의실 예약이 등록되었습니다!\n",
                          "@ 1건의 예약된 스케줄이 있습니다!\n"),
            "rentcar": ("3\n2024 5\n17\n4\n2024 5\n17\n",
                        "# 회의실 예약이 등록되었습니다.\n",
                        "# 1건의 예약된 일정이 있습니다.\n"),
        }
        for name, (actions, booked, count) in cases.items():
            with self.subTest(name):
                r = termtest.run(name, "1\n11\n1111\n2\n11\n1111\n" + actions + "0\n")
                self.assertEqual(r.status, 0)
                self.assertIn(booked, r.out)
                self.assertIn(count, r.out)
                self.assertIn("  *17", r.out)
                self.assertNotIn("\x1b", r.out)  # plain text on a pipe

    def test_bad_input_never_hangs_or_crashes(self):
        junk = "x" * 100_000 + "\n" + "9" * 100_000 + "\n" + "가나다\n" + "-" * 10 + "\n"
        for name in EDITIONS:
            with self.subTest(name):
                script = ("1\n" + junk + "1\n11\n" + junk + "2\n11\n" + junk
                          + "3\n" + junk + "4\n" + junk + "5\n0\n\n")
                r = termtest.run(name, script)
                self.assertEqual(r.status, 0, r)
                self.assertTrue(r.out.endswith("번호 선택 : "), r.out[-300:])


class Ending(unittest.TestCase):
    def test_zero_ends_at_once_except_meetroom_which_waits_for_enter(self):
        for name in EDITIONS:
            with self.subTest(name):
                p = start(name)
                p.stdin.write(termtest.feed(b"0\n"))
                p.stdin.flush()
                if name == "meetroom":
                    time.sleep(0.5)
                    self.assertIsNone(p.poll(), "meetroom ended without Enter")
                    p.stdin.write(termtest.feed(b"\n"))
                    p.stdin.flush()
                try:
                    self.assertEqual(p.wait(timeout=termtest.HANG), 0)
                finally:
                    p.kill()
                    p.communicate()

    def test_end_of_input_ends_every_edition(self):
        for name in EDITIONS:
            for script in ["", "1\n", "1\n5\n", "2\n", "4\n"]:
                with self.subTest(name=name, script=script):
                    r = termtest.run(name, script)
                    self.assertEqual(r.status, 0)


class CoffeeDraw(unittest.TestCase):
    def test_every_run_draws_the_same_numbers(self):
        for name in ["windowseat", "windowseat7"]:
            with self.subTest(name):
                first = termtest.run(name, "5\n" * 40 + "0\n")
                second = termtest.run(name, "5\n" * 40 + "0\n")
                self.assertEqual(first.status, 0)
                self.assertEqual(first.out, second.out)
                lead = "당신의 번호는? : " if name == "windowseat" else "당신의 번호는? (7이면 당첨): "
                self.assertEqual(first.out.count(lead), 40)


if __name__ == "__main__":
    termtest.main()
