"""leaguetable on a pipe: what a user sees for a short session."""
import unittest

import termtest

MENU = ("\n===[ EPL 리그 순위 조회 ]===\n1. 초기 값\n2. 최종 순위별 정렬\n"
        "3. 승수순  정렬\n4. 득점순 정렬\n5. UCL 진출팀\n0. 종료\n"
        "----------------------------\n> 번호 선택 : ")
HEAD = ("=" * 60 + "\n   팀 명    경기수 승점   승    무    패  골득실 득점  실점\n"
        + "=" * 60 + "\n")
ROWS = {
    "tottenham": " tottenham    38    71    23     2    13    28    67    39\n",
    "chelsea": "   chelsea    38    72    21     9     8    24    63    39\n",
    "liverpool": " liverpool    38    97    30     7     1    67    89    22\n",
    "arsenal": "   arsenal    38    70    21     7    10    22    73    51\n",
    "man_utd": "   man_utd    38    66    19     9    10    11    65    54\n",
    "man_city": "  man_city    38    98    32     2     4    72    95    23\n",
}
NOT_MENU = "@ 메뉴 번호가 아닙니다!\n\n"


def table(*names):
    return HEAD + "".join(ROWS[n] for n in names)


class LeagueTablePipe(unittest.TestCase):
    def test_session(self):
        r = termtest.run("leaguetable", "1\n3\n5\n1\n7\nabc\n0\n")
        self.assertEqual(r.status, 0, r)
        expected = (
            MENU + table("tottenham", "chelsea", "liverpool", "arsenal", "man_utd", "man_city")
            + MENU + table("man_city", "liverpool", "tottenham", "arsenal", "chelsea", "man_utd")
            + MENU + "UCL 진출팀은 : \n>> man_city\n>> liverpool\n>> chelsea\n>> tottenham\n"
            + MENU + table("man_city", "liverpool", "chelsea", "tottenham", "arsenal", "man_utd")
            + MENU + NOT_MENU + MENU + NOT_MENU + MENU)
        self.assertEqual(r.out, expected)

    def test_end_of_input_and_long_lines(self):
        r = termtest.run("leaguetable", "한글" * 50000 + "\n" + "9" * 100000 + "\n4")
        self.assertEqual(r.status, 0, r)
        self.assertEqual(r.out, MENU + NOT_MENU + MENU + NOT_MENU + MENU
                         + table("man_city", "liverpool", "arsenal", "tottenham", "man_utd", "chelsea")
                         + MENU)


if __name__ == "__main__":
    termtest.main()
