"""guessnum and strcompare on a pipe, UTF-8 in and out."""
import unittest

import termtest

PAUSE = "계속하려면 아무 키나 누르십시오 . . . "
G = "숫자 입력(1부터 30까지) :"
S1 = "첫 번째 비교할 문자열 입력 : "
S2 = "두 번째 비교할 문자열 입력 : "


class Guessnum(unittest.TestCase):
    def test_hints_then_right_guess(self):
        r = termtest.run("guessnum", "30\n10\nabc\n19\n")
        self.assertEqual(r.status, 0)
        self.assertEqual(r.out, G + "30보다 작습니다!\n" + G + "10 보다 큽니다!\n" + G + G
                         + "정답입니다!\n시도한 횟수는 4회 입니다.")

    def test_end_of_input_ends_the_game(self):
        for stdin in ["", "5\n", "abc", b"\xff\xfe\x00\n"]:
            with self.subTest(stdin=stdin):
                r = termtest.run("guessnum", stdin)
                self.assertEqual(r.status, 0)
                self.assertTrue(r.out.endswith(G))
                self.assertNotIn("\x1b", r.out)


class Strcompare(unittest.TestCase):
    def test_verdicts(self):
        cases = [
            ("abc\nabc\n", "두 문자열이 같습니다.\n"),
            ("abc\nabd\n", "abd가 더 큽니다.\n"),
            ("안녕\nhello\n", "hello가 더 큽니다.\n"),
            ("안녕하세요\n\n", "가 더 큽니다.\n"),
            # 60 syllables are 120 CP949 bytes; the 99 kept bytes hold 49
            # whole syllables and never half of the 50th.
            ("가" * 60 + "\n" + "가" * 49 + "\n", "두 문자열이 같습니다.\n"),
            ("a" * 100000 + "\nb\n", "b가 더 큽니다.\n"),
        ]
        for stdin, verdict in cases:
            with self.subTest(stdin=stdin[:20]):
                r = termtest.run("strcompare", stdin)
                self.assertEqual(r.status, 0)
                self.assertEqual(r.out, S1 + S2 + verdict + PAUSE + "\n")

    def test_invalid_utf8_becomes_question_marks(self):
        r = termtest.run("strcompare", b"a\xffb\na?b\n")
        self.assertEqual(r.out, S1 + S2 + "두 문자열이 같습니다.\n" + PAUSE + "\n")

    def test_end_of_input_before_a_line(self):
        for stdin, out in [("", S1), ("abc\n", S1 + S2)]:
            with self.subTest(stdin=stdin):
                r = termtest.run("strcompare", stdin)
                self.assertEqual(r.status, 0)
                self.assertEqual(r.out, out)

    def test_waits_for_one_key_on_a_terminal(self):
        with termtest.Tmux([termtest.program("strcompare")]) as t:
            t.wait_for(S1.rstrip())
            t.type("안녕")
            t.send("Enter")
            t.wait_for(S2.rstrip())
            t.type("hello")
            t.send("Enter")
            t.wait_for(PAUSE.rstrip())
            t.type("x")
            self.assertEqual(t.wait_exit(), 0)
            self.assertIn("hello가 더 큽니다.", t.screen())


if __name__ == "__main__":
    termtest.main()
