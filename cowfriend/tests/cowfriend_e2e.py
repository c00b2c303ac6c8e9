"""cowfriend run as a user runs it: on pipes, and in a real terminal."""
import re
import signal
import time
import unittest

import termtest

HEADER_TAIL = "        기다림은 미학입니다.>>가 나오기 전엔 아무거나 누르지 마세요..plz,,,"
WAITING_HEADER = "." * 24 + "기다림은 미학입니다.>>가 나오기 전엔 아무거나 누르지 마세요..plz,,,"
GREEN = r"^\x1b\[[0-9;]*(92|32|38;5;10)[0-9;]*m$"
YELLOW = r"^\x1b\[[0-9;]*(93|33|38;5;11)[0-9;]*m$"
SGR = re.compile(r"\x1b\[[0-9;]*m")

# Without libfaketime every wait is real: the game takes about two minutes.
FAST = termtest.faketime_lib() is not None
GAME_TIMEOUT = termtest.HANG if FAST else 240


def colour_of(coloured, row, text):
    """The last attribute change before TEXT on ROW of a coloured capture:
    tmux writes a change only where the attributes change."""
    before = "\n".join(coloured[:row]) + "\n" + coloured[row][:coloured[row].index(text)]
    changes = SGR.findall(before)
    return changes[-1] if changes else ""


def score_header(fs):
    return "친밀도:%3d" % fs + HEADER_TAIL


class Pipe(unittest.TestCase):
    def test_whole_game_through_bad_input(self):
        answers = (
            "a" * 100000 + "\n"           # far too long a name
            "가나다라마바사아자차카\n"      # 22 bytes: one too many
            "철수\n"
            "x y\n"                        # x is no answer, then y confirms
            + "1" * 100000 + "\n"          # more than one key: the 1 still counts
            "4\n3\n"                       # 4 is no choice; 3 answers question 2
            "1\n2\n")
        r = termtest.run("cowfriend", answers, speed=50, timeout=GAME_TIMEOUT)
        self.assertEqual(r.status, 0, r)
        out = r.out
        self.assertNotIn("\x1b", out)  # no terminal effects on a pipe
        self.assertEqual(out.count("Sys:너무 김 짧게 다시 ㄱㄱ"), 2)
        self.assertEqual(out.count("Sys:둘중에 하나만 골라~ 'y' or 'n' ~"), 1)
        self.assertEqual(out.count("Sys:이름이 철수 맞아? (y/n)"), 1)
        self.assertIn("Sys:철수! 안녕?", out)
        self.assertIn("소:여튼 만나서 반가워 철수~!!", out)
        three = out.count("Sys:ㅡㅡ?? 보기는 1 2 3 뿐이야...")
        two = out.count("Sys:ㅡㅡ?? 보기는 1 2 3 뿐이야..") - three
        self.assertEqual((two, three), (1, 1))
        # -3, then -10, +15, +20, +15
        for line in ("Sys:친밀도 10 감소", "Sys:친밀도 15 증가", "Sys:친밀도 20 증가"):
            self.assertIn(line, out)
        lines = out.split("\n")
        self.assertEqual(lines[-1], "Sys:게임끝! 최종 친밀도 = 37")
        # On a pipe nothing clears the screen: each header follows the talk
        # line before it.
        self.assertEqual(lines[-29], "Sys:친밀도 15 증가" + score_header(37))
        self.assertEqual(lines[-10], "\t\t\t\t       죠아죠아~")  # scene row 19
        self.assertEqual(lines[-9:-1], [""] * 8)
        self.assertEqual(lines[-28:-19], [""] * 9)

    def test_end_of_input_ends_the_game_at_once(self):
        start = time.time()
        r = termtest.run("cowfriend", "철수\n", speed=50)
        self.assertEqual(r.status, 0, r)
        self.assertTrue(r.out.endswith("Sys:이름이 철수 맞아? (y/n)\n>>"), r)
        # The rest of the story alone would take over a minute, sped up or not.
        self.assertLess(time.time() - start, 30)


class Terminal(unittest.TestCase):
    def test_first_screens_and_typing_during_a_wait(self):
        # The clock runs at a quarter of its speed, so the keys surely
        # arrive while the first screen waits, even on a busy machine.
        if not FAST:
            self.skipTest("needs libfaketime to slow the clock down")
        command = termtest.faketime_prefix(0.25) + [termtest.program("cowfriend")]
        with termtest.Tmux(command, cols=100, rows=32) as t:
            screen = t.wait_for("지금부터 게임을 시작하지")
            # Typed while the first screen waits: never taken as the name.
            t.type("zz")
            t.send("Enter")
            coloured = t.screen(colors=True)
            self.assertEqual(screen[0], WAITING_HEADER)
            self.assertEqual(screen[1:28], [""] * 27)
            # ⊙ is drawn one column wide and gets a blank, as on a CP949 console.
            self.assertEqual(screen[28], "Sys:지금부터 게임을 시작하지 @⊙ _⊙ @...")
            self.assertRegex(colour_of(coloured, 0, "."), GREEN)
            self.assertRegex(colour_of(coloured, 28, "Sys:"), GREEN)
            t.wait_for("사용할 이름을 적어봐")
            screen = self.wait_row(t, 29, ">>")
            self.assertEqual(screen[28], "Sys:사용할 이름을 적어봐")
            t.type("철수")
            t.send("Enter")
            screen = t.wait_for("맞아? (y/n)")
            self.assertEqual(screen[28], "Sys:이름이 철수 맞아? (y/n)")
            t.type("y")
            t.send("Enter")
            screen = t.wait_for("철수! 안녕?")
            self.assertEqual(screen[28], "Sys:철수! 안녕?")
            self.assertEqual(screen[0], WAITING_HEADER)
            # The game would wait on for a minute: end it here.
            t.kill(signal.SIGTERM)
            t.wait_exit()

    def test_the_cow_arrives_in_its_picture_and_talks_in_yellow(self):
        command = termtest.faketime_prefix(5) + [termtest.program("cowfriend")]
        with termtest.Tmux(command, cols=100, rows=32) as t:
            t.wait_for("사용할 이름을 적어봐")
            self.wait_row(t, 29, ">>")
            t.type("소")
            t.send("Enter")
            t.wait_for("맞아? (y/n)")
            t.type("y")
            t.send("Enter")
            end = time.time() + (termtest.HANG if FAST else 240)
            while time.time() < end:
                coloured = t.screen(colors=True)
                screen = [SGR.sub("", row).rstrip() for row in coloured]
                if screen[28].startswith("소:"):
                    break
                time.sleep(0.05)
            else:
                self.fail("the cow never talked:\n" + "\n".join(t.screen()))
            self.assertEqual(screen[0][:len("친밀도:")], "친밀도:")
            self.assertTrue(screen[0].endswith(HEADER_TAIL.strip()))
            self.assertRegex(colour_of(coloured, 28, "소:"), YELLOW)
            self.assertRegex(colour_of(coloured, 0, "친밀도"), GREEN)
            # Scene 1, rows 7 to 9: narrow symbols are followed by a blank
            # so the dance lines up as on a CP949 console.
            self.assertEqual(screen[1:7], [""] * 6)
            self.assertEqual(screen[7], " " * 32 + " ⊂ _|")
            self.assertEqual(screen[8], " " * 32 + "　 ＼＼ Λ ＿Λ")
            self.assertEqual(screen[9], " " * 32 + "　　 ＼( 'ㅅ' )소둠칫")
            self.assertEqual(screen[21:28], [""] * 7)
            # Ctrl-D at the first question ends the game at once.
            self.wait_row(t, 29, ">>", timeout=termtest.HANG if FAST else 240)
            t.send("C-d")
            self.assertEqual(t.wait_exit(), 0)
            self.assertRegex(t.stty_after_exit(), r"(?<!-)\becho\b")

    def wait_row(self, t, row, text, timeout=termtest.HANG):
        end = time.time() + timeout
        while time.time() < end:
            screen = t.screen()
            if screen[row] == text:
                return screen
            time.sleep(0.05)
        self.fail("row %d never showed %r:\n%s" % (row, text, "\n".join(t.screen())))


if __name__ == "__main__":
    termtest.main()
