"""The Windows console backend in a console window: the Windows build runs
under wine inside tmux, and the pane shows what wine's console drew.

Only ASCII is checked on the screen: wine's console draws Hangul one column
wide.  Typed Hangul is checked through the bytes the program reports.  Not
checked here, for wine's console cannot show them: Ctrl-Z Enter as the end
of input (a Ctrl-Z typed in a terminal never reaches the program), keys
typed ahead being dropped, and the window's size.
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


def demo(mode, **kw):
    return termtest.Tmux(termtest.command(DEMO, mode), emulator_ok=True, **kw)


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
            self.assertEqual(t.wait_exit(), 0)
            screen = t.screen()
            self.assertEqual(screen[25], "ready key=120")
            self.assert_console_restored(t)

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
