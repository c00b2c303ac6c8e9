"""The Windows console backend in a console window: the Windows build runs
under wine inside tmux, and the pane shows what wine's console drew.

A program wine starts straight from the pane has a console of its own, as
one started by a double-click has: it waits for a key before it ends.  One
started through cmd shares cmd's console and ends at once.

Typed Hangul is checked through the bytes the program reports.  Not
checked here, for wine's console cannot show them: Ctrl-Z Enter as the end
of input (a Ctrl-Z typed in a terminal never reaches the program), keys
typed ahead being dropped, the window's size, and a modifier key pressed
alone (tmux cannot send one).
"""
import os
import re
import unittest

import termtest

DEMO = os.environ["DEMO"]
# Wine starts slowly inside a fresh terminal.
START = 60
# What a program ended by Ctrl-C reports: STATUS_CONTROL_C_EXIT, of which
# a POSIX shell sees the low byte.
CTRL_C_STATUS = 0xC000013A & 0xFF
PAUSE_LINE = "계속하려면 아무 키나 누르십시오 . . ."


def demo(mode, **kw):
    return termtest.Tmux(termtest.command(DEMO, mode), emulator_ok=True, **kw)


def windows_path(path):
    """PATH as wine's programs see it: the Unix root is drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def from_cmd(path, *args):
    """The command that starts PATH from cmd, in cmd's console."""
    return termtest.command("cmd", "/c", windows_path(path), *args)


def sgr_before(row, word):
    """The colour numbers of the last SGR sequence before WORD in ROW."""
    m = re.search(r"\x1b\[([0-9;]*)m(?:(?!\x1b).)*" + re.escape(word), row)
    return m.group(1).split(";") if m else None


class WineConsole(unittest.TestCase):
    def assert_console_restored(self, t):
        self.assertTrue(t.cursor()[2], "cursor left hidden")

    def test_clear_place_colour_and_an_unechoed_key(self):
        with demo("ascii") as t:
            t.wait_for("ready", timeout=START)
            screen = t.screen()
            self.assertNotIn("text before clearing", "\n".join(t.history()))
            self.assertEqual(screen[0], "green")
            self.assertEqual(screen[5], " " * 10 + "yellow")
            self.assertEqual(screen[20], "   white")
            self.assertEqual(screen[25], "ready")
            coloured = t.screen(colors=True)
            self.assertIn("92", sgr_before(coloured[0], "green"))
            self.assertIn("93", sgr_before(coloured[5], "yellow"))
            self.assertIn("97", sgr_before(coloured[20], "white"))
            t.type("x")
            # Its console is its own: the last screen stays until a key.
            screen = t.wait_for(PAUSE_LINE)
            self.assertEqual(screen[25], "ready key=120")
            self.assertEqual(screen[26].rstrip(), PAUSE_LINE)
            self.assertFalse(t.exited())
            t.send("Up")
            self.assertEqual(t.wait_exit(), 0)
            self.assert_console_restored(t)

    def test_the_pause_ends_on_keys_without_a_character(self):
        for key in ("F1", "Left", "Home"):
            with self.subTest(key=key), demo("ascii") as t:
                t.wait_for("ready", timeout=START)
                t.type("x")
                t.wait_for(PAUSE_LINE)
                t.send(key)
                self.assertEqual(t.wait_exit(), 0)

    def test_started_from_cmd_it_ends_without_waiting(self):
        with termtest.Tmux(from_cmd(DEMO, "ascii"), emulator_ok=True) as t:
            t.wait_for("ready", timeout=START)
            t.type("x")
            self.assertEqual(t.wait_exit(), 0)
            screen = t.screen()
            self.assertIn("ready key=120", screen)
            self.assertNotIn(PAUSE_LINE, "\n".join(screen))

    def test_a_program_ending_in_its_own_pause_waits_once(self):
        strcompare = termtest.program("strcompare")
        if not os.path.exists(strcompare):
            self.skipTest("strcompare is not built")
        with termtest.Tmux(termtest.command(strcompare), emulator_ok=True) as t:
            t.wait_for("입력 :", timeout=START)
            t.type("abc")
            t.send("Enter")
            t.wait_for("두 번째")
            t.type("abd")
            t.send("Enter")
            t.wait_for(PAUSE_LINE)
            t.send("F5")
            self.assertEqual(t.wait_exit(), 0)
            self.assertEqual("\n".join(t.screen()).count(PAUSE_LINE), 1)

    def test_a_refused_argument_reads_right_on_the_console(self):
        guessnum = termtest.program("guessnum")
        if not os.path.exists(guessnum):
            self.skipTest("guessnum is not built")
        with termtest.Tmux(termtest.command(guessnum, "--frobnicate"), emulator_ok=True) as t:
            self.assertEqual(t.wait_exit(timeout=START), 2)
            self.assertIn("guessnum: '--frobnicate': 알 수 없는 인자입니다. "
                          "사용법은 'guessnum --help'로 보십시오.", t.screen())

    def test_raw_keys_are_not_echoed_and_ctrl_c_ends(self):
        with demo("keys") as t:
            t.wait_for("ready", timeout=START)
            t.type("a b")
            t.wait_for("[97][32][98]")
            self.assertNotIn("a b", "\n".join(t.screen()))
            t.send("C-c")
            self.assertEqual(t.wait_exit(), CTRL_C_STATUS)
            self.assert_console_restored(t)

    def test_typed_lines_then_ctrl_c(self):
        with demo("lines") as t:
            t.wait_for("ready", timeout=START)
            # The console delivers a line with CR LF: one line end, and
            # typed Hangul reaches the program as CP949.
            t.type("abc")
            t.send("Enter")
            t.wait_for("abc | 61 62 63")
            t.type("한글")
            t.send("Enter")
            t.wait_for("| C7 D1 B1 DB")
            self.assertNotRegex("\n".join(t.screen()), r"\b0D\b")
            t.send("C-c")
            self.assertEqual(t.wait_exit(), CTRL_C_STATUS)
            self.assert_console_restored(t)


if __name__ == "__main__":
    termtest.main()
