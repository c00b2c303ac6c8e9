"""The console on a real terminal (tmux) and on pipes."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import termtest

DEMO = os.environ["DEMO"]


def run_demo(mode, data, env=None):
    e = termtest.base_env(env)
    p = subprocess.run(termtest.command(DEMO, mode), input=termtest.feed(data),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=e,
                       timeout=termtest.HANG)
    termtest.check_not_crashed("console_demo", termtest.Result(p.returncode, p.stdout, p.stderr))
    return p.returncode, p.stdout


class Terminal(unittest.TestCase):
    def test_clear_colour_and_cursor_reach_the_screen(self):
        with termtest.Tmux([DEMO, "screen"], cols=100, rows=32) as t:
            screen = t.wait_for("ready")
            # Rows 35 and 36 of the buffer are below the 32-row window: it
            # scrolled five rows, so the header (row 0) left the window and
            # row 5 is now the window's top row.
            self.assertEqual(screen[0], " " * 10 + "한글ω 표")
            self.assertEqual(screen[30], "   아래")
            self.assertEqual(screen[31], "ready")
            self.assertNotIn("Sys:", "\n".join(screen))
            full = "\n".join(t.history())
            self.assertIn("Sys:머리줄", full)
            coloured = t.screen(colors=True)
            # Yellow (bright colour 11 or bold 3) before the Hangul text.
            self.assertRegex(coloured[0], r"\x1b\[[0-9;]*(93|33|38;5;11)[0-9;]*m\s*한글")
            t.type("x")
            self.assertEqual(t.wait_exit(), 0)
            self.assertIn("key=120", "\n".join(t.screen()))
            stty = t.stty_after_exit()
            self.assertRegex(stty, r"(?<!-)icanon")
            self.assertRegex(stty, r"(?<!-)\becho\b")
            self.assertTrue(t.cursor()[2], "cursor left hidden")

    def test_no_colour_under_no_color(self):
        with termtest.Tmux([DEMO, "screen"], env={"NO_COLOR": "1"}) as t:
            t.wait_for("ready")
            coloured = "\n".join(t.screen(colors=True))
            self.assertNotRegex(coloured, r"\x1b\[[0-9;]*(92|93|33|32)m")
            t.type("x")
            self.assertEqual(t.wait_exit(), 0)

    def test_raw_keys_then_terminal_restored(self):
        with termtest.Tmux([DEMO, "keys"]) as t:
            t.wait_for("ready")
            t.type("a b")
            t.wait_for("[97][32][98]")
            # Typed keys are not echoed.
            self.assertNotIn("a b", "\n".join(t.screen()))
            t.type("q")
            self.assertEqual(t.wait_exit(), 0)
            stty = t.stty_after_exit()
            self.assertRegex(stty, r"(?<!-)icanon")
            self.assertRegex(stty, r"(?<!-)\becho\b")

    def test_signals_restore_the_terminal(self):
        import signal
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with termtest.Tmux([DEMO, "keys"]) as t:
                t.wait_for("ready")
                if sig == signal.SIGINT:
                    t.send("C-c")
                else:
                    t.kill(sig)
                status = t.wait_exit()
                self.assertEqual(status, 128 + sig)
                stty = t.stty_after_exit()
                self.assertRegex(stty, r"(?<!-)icanon")
                self.assertRegex(stty, r"(?<!-)\becho\b")


class Pacing(unittest.TestCase):
    def test_a_clock_that_steps_back_stalls_no_wait(self):
        # Paced waits count from the last one's deadline.  When the clock
        # steps back an hour between two waits, that deadline lies an hour
        # ahead: the next 50 ms wait must still take about 50 ms.
        lib = termtest.faketime_lib()
        if not lib or termtest.windows():
            self.skipTest("needs libfaketime and the POSIX build")
        tmp = tempfile.TemporaryDirectory(prefix="console-clock-")
        self.addCleanup(tmp.cleanup)
        offset = os.path.join(tmp.name, "offset")
        with open(offset, "w") as f:
            f.write("+0\n")
        env = termtest.base_env(dict(termtest.preload_env(lib), FAKETIME_TIMESTAMP_FILE=offset,
                                     FAKETIME_NO_CACHE="1", FAKETIME_DONT_FAKE_MONOTONIC="0"))
        p = subprocess.Popen([DEMO, "pace"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             env=env, bufsize=0)
        self.addCleanup(p.kill)
        self.assertEqual(p.stdout.readline(), b"ready\n")
        with open(offset, "w") as f:
            f.write("-3600\n")
        try:
            out, _ = p.communicate(b"go\n", timeout=30)
        except subprocess.TimeoutExpired:
            self.fail("the waits after the clock stepped back did not end")
        self.assertEqual(out, b"done\n")
        self.assertEqual(p.returncode, 0)


class Pipe(unittest.TestCase):
    def test_utf8_in_and_out_without_escapes(self):
        status, out = run_demo("echo", "한글 ☆ é😀\n\xff\n".encode("utf-8") + b"\xff\xfe\n")
        self.assertEqual(status, 0)
        self.assertNotIn(b"\x1b", out)
        text = out.decode("utf-8")
        lines = text.split("\n")
        # Hangul round-trips as CP949 bytes; the star is padded to two
        # columns; characters CP949 lacks and broken bytes become "?".
        self.assertEqual(lines[0], "한글 ☆  ?? | C7 D1 B1 DB 20 A1 D9 20 3F 3F")
        self.assertEqual(lines[2], "?? | 3F 3F")
        self.assertTrue(lines[3].startswith("계속하려면"))

    def test_cp949_locale_passes_bytes_unchanged(self):
        if not shutil.which("localedef"):
            self.skipTest("localedef is not installed")
        tmp = tempfile.TemporaryDirectory(prefix="console-locale-")
        self.addCleanup(tmp.cleanup)
        locdir = tmp.name
        r = subprocess.run(termtest.LOCALEDEF + ["-i", "ko_KR", "-f", "CP949",
                            os.path.join(locdir, "ko_KR.CP949")],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if not os.path.isdir(os.path.join(locdir, "ko_KR.CP949")):
            self.skipTest("cannot build the CP949 locale: %s" % r.stderr.decode())
        env = {"LOCPATH": locdir, "LC_ALL": "ko_KR.CP949", "LANG": "ko_KR.CP949"}
        status, out = run_demo("echo", b"\xc7\xd1\xb1\xdb\xa1\xd9\n", env)
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith(b"\xc7\xd1\xb1\xdb\xa1\xd9 | C7 D1 B1 DB A1 D9\n"), out)

    def test_ends_when_its_reader_leaves(self):
        # Endless input, and a reader that stops after a few bytes: the
        # program must not go on writing into nothing.
        p = subprocess.run("yes 한글 | $RUN_WITH \"$DEMO\" echo | head -c 100 >/dev/null",
                           shell=True, env=termtest.base_env({"DEMO": DEMO}), timeout=termtest.HANG)
        self.assertEqual(p.returncode, 0)

    def test_split_characters_across_reads(self):
        # Feed one byte at a time so UTF-8 sequences arrive split.
        p = subprocess.Popen(termtest.command(DEMO, "echo"), stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE,
                             env=termtest.base_env(), bufsize=0)
        for b in "가나다\n".encode("utf-8"):
            p.stdin.write(bytes([b]))
            p.stdin.flush()
        p.stdin.close()
        out = p.stdout.read()
        p.wait(timeout=termtest.HANG)
        self.assertTrue(out.decode("utf-8").startswith("가나다 | B0 A1 B3 AA B4 D9\n"))


if __name__ == "__main__":
    termtest.main()
