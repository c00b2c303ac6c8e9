"""Every program leaves the terminal as it found it.

Each program runs in a real pseudo-terminal (tmux).  After it ends, the
way a user ends it, at end of input (Ctrl-D), at the end of junk piped
into it while it writes to the terminal, and, for the programs that
read raw keys, colour their text or place the cursor, on SIGINT (Ctrl-C),
SIGTERM and SIGHUP, the terminal must echo again, read whole lines
(canonical mode), show the cursor and write in the default colours.  The
last two are read from the screen: text typed after the program ended is
echoed by the terminal, and must appear, uncoloured.
Every program of the table is checked; one that is not built fails.  How
each one ends normally and where a signal meets it are told by its
folder's tests/program_checks.json.
"""
import re
import signal
import tempfile
import time
import unittest

import termtest
from junk_input_e2e import junk_stream

PROGRAMS = termtest.program_names()
CHECKS = {p["name"]: p["checks"] for p in termtest.programs()}

EXIT_TIMEOUT = termtest.HANG

# "normal_end": each step waits for a text on the screen, then types a line
# (or, for "q", a key).  After the last step the program may still wait
# for a key: Enter ("keep_typing": that line) is pressed until it ends.  A
# program without one (matrixfill) has no way out but an interrupt.
NORMAL_END = {name: c["normal_end"] for name, c in CHECKS.items() if "normal_end" in c}
KEEP_TYPING = {name: c["keep_typing"] for name, c in CHECKS.items() if "keep_typing" in c}

# "signal_point": where each program stands when a signal arrives: the
# steps that take it there, and the text that shows it is there: raw keys,
# a key-press pause, colours, cursor placement during an animation, an
# Enter pause.
SIGNAL_POINT = {name: (c["signal_point"]["steps"], c["signal_point"]["shown"])
                for name, c in CHECKS.items() if "signal_point" in c}
# Paced programs run with the clock sped up for a normal end, so their
# waits take moments.
PACED = {name for name, c in CHECKS.items() if c.get("paced")}

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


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
        termtest.require_built(name)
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
                continue  # no way out but an interrupt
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
