"""The Windows console backend in a console window: the Windows build runs
under wine inside tmux, and the pane shows what wine's console drew.

A program wine starts straight from the pane has a console of its own, as
one started by a double-click has: it waits for a key before it ends.  One
started through cmd shares cmd's console and ends at once.

Typed Hangul is checked through the bytes the program reports; the
console's input mode (raw keys, QuickEdit) and the cells symbols take
through console_probe, which shows what only a program sees.  Under a
Korean or French locale (built for the test when the system lacks it) wine
takes the ANSI code page 949 or 1252.  Not checked here, for wine's console
cannot show them: Ctrl-Z Enter as the end of input (a Ctrl-Z typed in a
terminal never reaches the program), keys typed ahead being dropped, the
window's size, a mouse click (QuickEdit's selection), and a modifier key
pressed alone (tmux cannot send one).
"""
import os
import re
import shutil
import subprocess
import unicodedata
import unittest

import termtest

DEMO = os.environ["DEMO"]
PROBE = os.environ.get("PROBE", "")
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


def locale_env(name):
    """Variables that run wine under the UTF-8 locale NAME ("ko_KR"), built
    into the build tree when the system has none: wine takes its ANSI code
    page from it (949 for Korean, 1252 for French)."""
    full = name + ".UTF-8"
    env = {"LANG": full, "LC_ALL": full}
    have = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout.split()
    if name + ".utf8" in have:
        return env
    if not shutil.which("localedef") or not os.path.exists("/usr/share/i18n/locales/" + name):
        raise unittest.SkipTest("no %s locale and none can be built" % name)
    path = os.path.abspath("locales")
    if not os.path.exists(os.path.join(path, full, "LC_CTYPE")):
        os.makedirs(path, exist_ok=True)
        subprocess.run(["localedef", "-i", name, "-f", "UTF-8", os.path.join(path, full)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["LOCPATH"] = path
    return env


def columns(text):
    """The cells TEXT takes in the terminal: two for a wide character."""
    return sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in text)


def on_pipes(path, *args, env=None, cwd=None, stdin=b""):
    """Runs PATH with ARGS on pipes; (status, standard output, standard
    error) as bytes."""
    p = subprocess.run(termtest.command(path, *args), input=stdin, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, env=termtest.base_env(env),
                       timeout=termtest.HANG, cwd=cwd)
    if termtest.EMULATOR_CRASH.encode() in p.stderr:
        raise AssertionError("%s crashed: %r" % (path, p.stderr))
    return p.returncode, p.stdout, p.stderr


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


KOREAN, FRENCH = "ko_KR", "fr_FR"


class Arguments(unittest.TestCase):
    """An argument comes from the command line as UTF-16: a refused one
    reads as typed, in the encoding of where it goes."""

    def setUp(self):
        self.guessnum = termtest.program("guessnum")
        if not os.path.exists(self.guessnum):
            self.skipTest("guessnum is not built")

    @staticmethod
    def refusal(argument):
        return ("guessnum: '%s': 알 수 없는 인자입니다. 사용법은 'guessnum --help'로 "
                "보십시오." % argument)

    def test_a_refused_argument_on_a_pipe(self):
        # Code page 1252: the pipe takes UTF-8; 949: CP949.  A character
        # CP949 lacks becomes "?", as in typed text.  Lines end in "\n".
        for locale, encoding in ((None, "utf-8"), (KOREAN, "cp949")):
            env = locale_env(locale) if locale else None
            for argument, shown in (("한글", "한글"), ("x한글", "x한글"), ("é", "?")):
                with self.subTest(locale=locale, argument=argument):
                    status, out, err = on_pipes(self.guessnum, argument, env=env)
                    self.assertEqual(status, 2)
                    self.assertEqual(out, b"")
                    self.assertEqual(err, (self.refusal(shown) + "\n").encode(encoding))

    def test_a_refused_hangul_argument_on_the_console(self):
        for locale in (None, KOREAN):
            env = locale_env(locale) if locale else None
            with self.subTest(locale=locale), termtest.Tmux(
                    termtest.command(self.guessnum, "한글"), env=env, emulator_ok=True) as t:
                self.assertEqual(t.wait_exit(timeout=START), 2)
                self.assertIn(self.refusal("한글"), t.screen())

    def test_the_reason_for_an_error_in_the_users_language(self):
        # A French system's reason keeps its accents on a UTF-8 pipe.
        addrbook = termtest.program("addrbook")
        if not os.path.exists(addrbook):
            self.skipTest("addrbook is not built")
        work = os.path.abspath("reason")
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(os.path.join(work, "book.txt"))
        try:
            status, _, err = on_pipes(addrbook, env=locale_env(FRENCH), cwd=work,
                                      stdin=b"1\nA\n01011112222\na@b.c\nn\n")
        finally:
            shutil.rmtree(work)
        self.assertEqual(status, 1)
        self.assertRegex(err.decode("utf-8"),
                         r"^book\.txt 파일을 열 수 없습니다: Accès refusé\.?\n$")


# The bits of a console's input mode.
LINE_INPUT, ECHO_INPUT, QUICK_EDIT, EXTENDED_FLAGS = 0x2, 0x4, 0x40, 0x80
CTRL_C_EXIT = "c000013a"


class InputMode(unittest.TestCase):
    """QuickEdit is off while a program reads single keys or draws at a
    pace, and the input mode is as it was after the program, however it
    ended.  console_probe runs the program in its console and shows the
    mode before and after."""

    def setUp(self):
        if not os.path.exists(PROBE):
            self.skipTest("console_probe is not built")

    def run_in_probe(self, *command):
        return termtest.Tmux(termtest.command(PROBE, "run", *command), emulator_ok=True)

    @staticmethod
    def mode(screen, label):
        m = re.search(label + r"=([0-9a-f]+)", "\n".join(screen))
        return int(m.group(1), 16)

    def assert_restored(self, t, status):
        screen = t.wait_for("status=")
        m = re.search(r"status=(\w+) before=(\w+) after=(\w+)", "\n".join(screen))
        self.assertEqual(m.group(1), status)
        before, after = int(m.group(2), 16), int(m.group(3), 16)
        self.assertTrue(before & QUICK_EDIT, "QuickEdit was off before: nothing to restore")
        self.assertEqual(after, before)

    def test_single_keys(self):
        with self.run_in_probe(windows_path(PROBE), "keys") as t:
            keys = self.mode(t.wait_for("keys mode=", timeout=START), "keys mode")
            self.assertFalse(keys & (LINE_INPUT | ECHO_INPUT | QUICK_EDIT), hex(keys))
            self.assertTrue(keys & EXTENDED_FLAGS, hex(keys))
            t.type("q")
            self.assert_restored(t, "0")

    def test_a_paced_picture_then_a_typed_line_then_ctrl_c(self):
        with self.run_in_probe(windows_path(PROBE), "paced") as t:
            paced = self.mode(t.wait_for("line?", timeout=START), "paced mode")
            self.assertFalse(paced & QUICK_EDIT, hex(paced))
            self.assertTrue(paced & LINE_INPUT, hex(paced))
            t.type("abc")
            t.send("Enter")
            reading = self.mode(t.wait_for("reading mode="), "reading mode")
            self.assertTrue(reading & QUICK_EDIT, hex(reading))
            t.send("C-c")
            self.assert_restored(t, CTRL_C_EXIT)

    def test_slotline_ended_by_q_and_by_ctrl_c(self):
        slotline = termtest.program("slotline")
        if not os.path.exists(slotline):
            self.skipTest("slotline is not built")
        for end, status in (("q", "0"), ("C-c", CTRL_C_EXIT)):
            with self.subTest(end=end), self.run_in_probe(windows_path(slotline)) as t:
                t.wait_for("난이도 선택", timeout=START)
                t.type("7")
                t.send("Enter")
                t.wait_for("<space bar>")
                t.send("Space")
                t.send(end)
                self.assert_restored(t, status)


class SymbolCells(unittest.TestCase):
    def test_each_symbol_lines_up_as_two_cells(self):
        # Every symbol the pictures use, between two bars: the second bar
        # stands where it stands after a Hangul syllable.
        if not os.path.exists(PROBE):
            self.skipTest("console_probe is not built")
        with termtest.Tmux(termtest.command(PROBE, "symbols"), emulator_ok=True) as t:
            screen = t.wait_for("ready", timeout=START)
            rows = [row.rstrip() for row in screen if row.startswith("|")]
            self.assertEqual(len(rows), 12, screen)
            for row in rows:
                inside = row[1:row.index("|", 1)]
                self.assertEqual(columns(inside), 2, row)


if __name__ == "__main__":
    termtest.main()
