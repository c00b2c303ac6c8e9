"""matrixfill as a user runs it: on a pipe, and in a real terminal."""
import time
import unicodedata
import unittest

from termtest import HANG, Tmux, program, run

MENU = ("NxN행렬을 채우는 순서를 보여주는 프로그램\n"
        "채우기 방식 번호를 선택해주세요\n\n"
        "===================목록==================\n\n"
        "1번 : 일반\n2번 : 지그재그\n3번 : 직각\n4번 : 직각지그재그\n"
        "5번 : 경사\n6번 : 경사지그재그\n7번 : 달팽이\n8번 : 지렁이(자율주행)\n\n")
ASK_ENTRY = "> 방식 선택(1-8) : "
ASK_N = "> NxN 행렬의 N(5-20) : "
REFUSED = "@ 유효한 숫자가 아닙니다!\n"
RULE = "-" * 41 + "\n"


class OnAPipe(unittest.TestCase):
    def test_bad_input_at_both_prompts_is_refused_and_asked_again(self):
        long_line = "x" * (100 * 1024)
        typed = ("abc\n" + long_line + "\n-1\n99999999999\n7abc\n"
                 + "7" * (100 * 1024) + "\n4\n21\nfive\n+5\n")
        r = run("matrixfill", typed, speed=50)
        self.assertEqual(r.status, 0, r)
        expected = (MENU + (ASK_ENTRY + REFUSED) * 4 + ASK_ENTRY
                    + (ASK_N + REFUSED) * 4 + ASK_N
                    + "@" * 25 + RULE + MENU + ASK_ENTRY + REFUSED)
        self.assertEqual(r.out, expected)
        self.assertNotIn("\x1b", r.out)

    def test_end_of_input_at_either_prompt_ends_the_program(self):
        for typed, dialogue in (("", ASK_ENTRY + REFUSED),
                                ("8\n", ASK_ENTRY + ASK_N + REFUSED)):
            with self.subTest(typed=typed):
                started = time.time()
                r = run("matrixfill", typed)
                self.assertEqual(r.status, 0, r)
                self.assertEqual(r.out, MENU + dialogue)
                self.assertLess(time.time() - started, 30)

    # N = 6: the worm, its border and one target are drawn, the first step
    # leaves the board; on a pipe the marks follow each other in drawing order.
    def test_worm_on_six_board_reports_at_once(self):
        r = run("matrixfill", "8\n6\n", speed=50)
        self.assertEqual(r.status, 0, r)
        marks = "O" * 5 + "*" * 32 + "$" + "@O"
        report = ("36칸 중에서 5칸이 채워졌습니다.\n"
                  "손 볼게 많은 길 찾기 알고리즘입니다. ^0^;\n")
        self.assertEqual(r.out, MENU + ASK_ENTRY + ASK_N + marks + RULE + report + RULE
                         + MENU + ASK_ENTRY + REFUSED)


def columns(line):
    """The characters of a screen row by column; a wide one fills two."""
    out = []
    for ch in line:
        out.append(ch)
        if unicodedata.east_asian_width(ch) in ("W", "F"):
            out.append("")
    return out


class InATerminal(unittest.TestCase):
    def buffer(self, term):
        """Every row the program wrote, scrolled-off ones included."""
        rows = term.history()
        while rows and rows[-1] == "":
            rows.pop()
        return rows

    def wait_rules(self, term, count, timeout=HANG):
        end = time.time() + timeout
        while time.time() < end:
            rows = self.buffer(term)
            if sum(1 for r in rows if r == "-" * 41) >= count and rows[-1].startswith(ASK_ENTRY.rstrip()):
                return rows
            time.sleep(0.1)
        self.fail("picture %d never finished:\n%s" % (count, "\n".join(self.buffer(term))))

    def asked(self, term, prompt):
        return sum(1 for r in self.buffer(term) if r.startswith(prompt.rstrip()))

    def answer(self, term, entry, n):
        """Answers the two prompts, each once it is asked: the program
        drops keys typed ahead of a prompt."""
        for line, next_prompt in ((entry, ASK_N), (n, None)):
            before = self.asked(term, ASK_N)
            term.type(line)
            term.send("Enter")
            if next_prompt:
                end = time.time() + HANG
                while self.asked(term, next_prompt) == before:
                    self.assertLess(time.time(), end, "never asked %r" % next_prompt)
                    time.sleep(0.05)

    def assert_band(self, rows, top, n, order_name):
        """Marks at column 49 + 2x of rows top to top + n - 1, nothing else
        right of the text in the band, the rule on the band's last row."""
        for row in range(top, top + 22):
            cells = columns(rows[row]) if row < len(rows) else []
            right = {col: ch for col, ch in enumerate(cells) if col >= 45 and ch not in (" ", "")}
            expected = {49 + 2 * x: "@" for x in range(n)} if row < top + n else {}
            self.assertEqual(right, expected, "%s: row %d: %r" % (order_name, row, rows[row]))
        self.assertEqual(rows[top + 22], "-" * 41)
        self.assertTrue(rows[top + 23].startswith(MENU.split("\n")[0]), rows[top + 23])

    # The answers the terminal echoes move the cursor too: the pictures
    # must still land in their bands.
    def test_pictures_land_in_their_bands_past_the_first_screen(self):
        with Tmux([program("matrixfill")], cols=100, rows=32) as term:
            term.wait_for(ASK_ENTRY.rstrip())
            self.answer(term, "1", "5")
            self.wait_rules(term, 1)
            # The second band (rows 23 to 45) reaches below the 32-row window.
            self.answer(term, "7", "6")
            rows = self.wait_rules(term, 2)
            self.assert_band(rows, 0, 5, "normal")
            self.assert_band(rows, 23, 6, "snail")
            # The window follows the drawing: the rule of the second band and
            # the third cycle's prompt are on the screen.
            screen = term.screen()
            self.assertIn("-" * 41, screen)
            self.assertTrue(any(r.startswith(ASK_ENTRY.rstrip()) for r in screen[-3:]), screen)


    def test_pictures_in_place_on_every_kind_of_terminal(self):
        # TERM names a description with padding, one the database lacks
        # (a newer terminal's own name), or nothing: tmux understands the
        # usual ANSI sequences in every case, so the picture lands in place
        # and no padding marks reach the screen.
        cases = [("vt100", ["env", "TERM=vt100"]),
                 ("unknown", ["env", "TERM=xterm-of-the-year-2030"]),
                 ("unset", ["env", "-u", "TERM"])]
        for kind, prefix in cases:
            with self.subTest(term=kind), Tmux(prefix + [program("matrixfill")],
                                               cols=100, rows=32) as term:
                term.wait_for(ASK_ENTRY.rstrip())
                self.answer(term, "1", "5")
                rows = self.wait_rules(term, 1)
                self.assert_band(rows, 0, 5, "normal")
                self.assertFalse([r for r in rows if "$<" in r], rows)


if __name__ == "__main__":
    unittest.main(verbosity=2)
