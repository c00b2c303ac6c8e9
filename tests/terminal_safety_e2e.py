"""Every program leaves the terminal as it found it.

Each program runs in a real pseudo-terminal (tmux).  After it ends, the
way a user ends it, at end of input (Ctrl-D), at the end of junk piped
into it while it writes to the terminal, and, for the programs that
read raw keys, colour their text or place the cursor, on SIGINT (Ctrl-C),
SIGTERM and SIGHUP, the terminal must echo again, read whole lines
(canonical mode), show the cursor and write in the default colours.  The
last two are read from the screen: text typed after the program ended is
echoed by the terminal, and must appear, uncoloured.
Programs that are not built yet are skipped.
"""
import os
import re
import signal
import tempfile
import time
import unittest

import termtest
from junk_input_e2e import junk_stream

PROGRAMS = ["meetroom", "windowseat", "windowseat7", "meetroom2", "rentcar",
            "cowfriend", "parkguide", "addrbook", "leaguetable", "memberdesk",
            "matrixfill", "slotline", "drills", "guessnum", "strcompare"]

EXIT_TIMEOUT = termtest.HANG

MENU = "번호 선택 : "
# Each step waits for a text on the screen, then types a line (or, for
# "q", a key).  After the last step the program may still wait for a key:
# Enter is pressed until it ends.
NORMAL_END = {
    "meetroom": [(MENU, "0\n")],
    "windowseat": [(MENU, "0\n")],
    "windowseat7": [(MENU, "0\n")],
    "meetroom2": [(MENU, "0\n")],
    "rentcar": [(MENU, "0\n")],
    "parkguide": [("번호 입력 : ", "5\n")],
    "addrbook": [("입력 수 : ", "0\n")],
    "leaguetable": [(MENU, "0\n")],
    "memberdesk": [(MENU, "0\n")],
    "slotline": [("난이도 선택 <1~7> : ", "1\n"), ("<space bar>", "q")],
    "drills": [("월급을 입력하세요 : ", "13502\n"), ("숫자 입력 : ", "3\n")],
    "guessnum": [("숫자 입력(1부터 30까지) :", "30\n10\n19\n")],
    "strcompare": [("첫 번째 비교할 문자열 입력 : ", "abc\n"),
                   ("두 번째 비교할 문자열 입력 : ", "abd\n")],
    # cowfriend: a name, "y" to confirm it, then answers until the story ends.
    "cowfriend": [("사용할 이름을 적어봐", None), (">>", "철수\n"),
                  ("맞아? (y/n)", None), (">>", "y\n")],
}
# Lines typed again and again after the steps, until the program ends.
KEEP_TYPING = {"cowfriend": "1\n"}

# Where each program stands when a signal arrives: the steps that take it
# there, and the text that shows it is there.  Raw keys (slotline, the
# key-press pause of drills and strcompare), colours (cowfriend), cursor
# placement during an animation (matrixfill), and the Enter pause of
# meetroom.
SIGNAL_POINT = {
    "slotline": ([("난이도 선택 <1~7> : ", "1\n")], "<space bar>"),
    "cowfriend": ([], "사용할 이름을 적어봐"),
    "strcompare": ([("첫 번째 비교할 문자열 입력 : ", "abc\n"),
                    ("두 번째 비교할 문자열 입력 : ", "abd\n")], "계속하려면"),
    "drills": ([("월급을 입력하세요 : ", "13502\n"), ("숫자 입력 : ", "3\n")], "계속하려면"),
    "matrixfill": ([("방식 선택(1-8) : ", "1\n"), ("N(5-20) : ", "20\n")], "@ @"),
    "meetroom": ([(MENU, "0\n")], None),
}
# Paced programs run with the clock sped up for a normal end, so their
# waits take moments.
PACED = {"cowfriend", "matrixfill", "slotline"}

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def present(name):
    return os.path.exists(termtest.program(name))


def command(name, fast, stdin=None):
    """The program, its clock sped up when fast, reading STDIN when given."""
    fake = termtest.faketime_prefix(50 if fast else None)
    if stdin:
        return ["sh", "-c", 'exec "$@" < "$0"', stdin] + fake + [termtest.program(name)]
    return fake + [termtest.program(name)]


def attributes_after(row_prefix):
    """The text attributes in force at the end of a coloured capture's row
    prefix: a set of the SGR parameters that differ from the default."""
    state = {}
    for params in SGR.findall(row_prefix):
        codes = [int(c) if c.isdigit() else 0 for c in re.split("[;:]", params)] or [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                state.clear()
            elif c in (38, 48):  # extended colour: 38;5;n or 38;2;r;g;b
                span = 3 if i + 1 < len(codes) and codes[i + 1] == 5 else 5
                state["fg" if c == 38 else "bg"] = tuple(codes[i:i + span])
                i += span - 1
            elif 30 <= c <= 37 or 90 <= c <= 97:
                state["fg"] = c
            elif c == 39:
                state.pop("fg", None)
            elif 40 <= c <= 47 or 100 <= c <= 107:
                state["bg"] = c
            elif c == 49:
                state.pop("bg", None)
            elif 1 <= c <= 9:
                state["attr%d" % c] = True
            elif c == 22:
                state.pop("attr1", None)
                state.pop("attr2", None)
            elif 23 <= c <= 29:
                state.pop("attr%d" % (c - 20), None)
            i += 1
    return state


class TerminalSafety(unittest.TestCase):
    def wait_screen(self, t, text, timeout=EXIT_TIMEOUT):
        """Waits for TEXT; ">>" waits for a row that is a bare prompt.  The
        screen's rows come without trailing blanks, and so does TEXT."""
        text = text.rstrip()
        end = time.time() + timeout
        while time.time() < end:
            rows = t.screen()
            if text == ">>":
                if any(r.rstrip() == ">>" for r in rows):
                    return
            elif any(text in r for r in rows):
                return
            time.sleep(0.05)
        self.fail("%r never appeared; screen:\n%s" % (text, "\n".join(t.screen())))

    def exited(self, t):
        return t.exited()

    def type_keys(self, t, keys):
        for part in re.split("(\n)", keys):
            if part == "\n":
                t.send("Enter")
            elif part:
                t.type(part)

    def play(self, t, steps):
        for wait, keys in steps:
            self.wait_screen(t, wait)
            if keys:
                self.type_keys(t, keys)

    def keep_typing(self, t, keys, timeout=EXIT_TIMEOUT):
        end = time.time() + timeout
        while time.time() < end and not self.exited(t):
            self.type_keys(t, keys)
            time.sleep(0.3)

    def check_terminal_restored(self, t, name, how):
        what = "%s (%s)" % (name, how)
        stty = t.stty_after_exit()
        self.assertRegex(stty, r"(?<![-\w])icanon\b", "%s left canonical input off" % what)
        self.assertRegex(stty, r"(?<![-\w])echo\b", "%s left echo off" % what)
        self.assertTrue(t.cursor()[2], "%s left the cursor hidden" % what)
        # The terminal echoes what is typed now, in the attributes in force.
        t.type("AFTER")
        end = time.time() + EXIT_TIMEOUT
        while time.time() < end:
            coloured = t.screen(colors=True)
            rows = [r for r in coloured if "AFTER" in SGR.sub("", r)]
            if rows:
                break
            time.sleep(0.05)
        else:
            self.fail("%s: typed text is not echoed:\n%s" % (what, "\n".join(t.screen())))
        row = rows[-1]
        # Attributes carry over from earlier rows, so take the capture up to it.
        before = "\n".join(coloured[:coloured.index(row)]) + "\n" + row[:row.index("A")]
        self.assertEqual(attributes_after(before), {},
                         "%s left colours or attributes set: %r" % (what, row))

    def start(self, name, fast, stdin=None):
        if not present(name):
            self.skipTest("%s is not built" % name)
        # A directory of its own: the address book writes book.txt there.
        cwd = tempfile.TemporaryDirectory(prefix="tty-%s-" % name)
        self.addCleanup(cwd.cleanup)
        return termtest.Tmux(command(name, fast, stdin), cwd=cwd.name)

    def time_allowed(self, name):
        """Seconds a run may take: the paced programs' waits are real
        when libfaketime is missing, and the cow game's story takes minutes."""
        return EXIT_TIMEOUT if name not in PACED or termtest.faketime_lib() else 400

    def test_normal_end(self):
        for name in PROGRAMS:
            if name not in NORMAL_END:
                continue  # matrixfill has no way out but an interrupt
            with self.subTest(program=name):
                with self.start(name, fast=name in PACED) as t:
                    self.play(t, NORMAL_END[name])
                    self.keep_typing(t, KEEP_TYPING.get(name, "\n"), self.time_allowed(name))
                    self.assertEqual(t.wait_exit(), 0, "\n".join(t.screen()))
                    self.check_terminal_restored(t, name, "normal end")

    def test_end_of_input(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                with self.start(name, fast=name in PACED) as t:
                    end = time.time() + self.time_allowed(name)
                    while time.time() < end and not self.exited(t):
                        t.send("C-d")
                        time.sleep(0.2)
                    self.assertEqual(t.wait_exit(), 0, "\n".join(t.screen()))
                    self.check_terminal_restored(t, name, "end of input")

    def test_junk_piped_onto_the_terminal(self):
        # Input from a pipe, output on the terminal: the screen effects act
        # while every key and line comes from the junk.
        with tempfile.NamedTemporaryFile(prefix="junk-", suffix=".txt") as junk:
            junk.write(junk_stream())
            junk.flush()
            for name in PROGRAMS:
                with self.subTest(program=name):
                    with self.start(name, fast=name in PACED, stdin=junk.name) as t:
                        status = t.wait_exit(timeout=self.time_allowed(name))
                        self.assertEqual(status, 0, "\n".join(t.screen()))
                        self.check_terminal_restored(t, name, "junk from a pipe")

    def test_signals(self):
        for name, (steps, shown) in SIGNAL_POINT.items():
            for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                with self.subTest(program=name, signal=sig.name):
                    with self.start(name, fast=False) as t:
                        self.play(t, steps)
                        if shown:
                            self.wait_screen(t, shown)
                        time.sleep(0.5)
                        self.assertFalse(self.exited(t), "%s ended before the signal" % name)
                        if sig == signal.SIGINT:
                            t.send("C-c")
                        else:
                            t.kill(sig)
                        status = t.wait_exit(timeout=EXIT_TIMEOUT)
                        # Ended by the signal (the shell's 128 + number), or
                        # ended cleanly on it; never a crash.
                        self.assertIn(status, (0, 128 + sig), "%s on %s" % (name, sig.name))
                        self.check_terminal_restored(t, name, sig.name)


if __name__ == "__main__":
    termtest.main()
