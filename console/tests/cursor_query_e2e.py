"""The cursor-position query on terminals that answer late or never.

matrixfill asks the terminal where its cursor is before it draws its first
picture.  Here the terminal is a pseudo-terminal the test reads and writes
itself, so it decides when (and whether) the answer comes."""
import os
import pty
import select
import termios
import time
import unittest

import termtest

QUERY = b"\x1b[6n"
ASK_ENTRY = "> 방식 선택(1-8) : ".encode()
ASK_N = "> NxN 행렬의 N(5-20) : ".encode()
REFUSED = "@ 유효한 숫자가 아닙니다!".encode()
RULE = b"-" * 41


class Terminal:
    """matrixfill on a pseudo-terminal; `seen` is everything it showed."""

    def __init__(self, test):
        if not os.path.exists(termtest.program("matrixfill")):
            raise unittest.SkipTest("matrixfill is not built")
        env = termtest.base_env({"TERM": "xterm-256color"})
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(termtest.program("matrixfill"), ["matrixfill"], env)
        test.addCleanup(self.close)
        self.seen = b""

    def wait_for(self, text, start=0, timeout=termtest.HANG):
        """Reads until text shows after offset start; its offset."""
        end = time.time() + timeout
        while text not in self.seen[start:]:
            left = end - time.time()
            if left <= 0:
                raise AssertionError("%r never came; seen %r" % (text, self.seen[-500:]))
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    self.seen += os.read(self.fd, 65536)
                except OSError:
                    raise AssertionError("ended before %r; seen %r" % (text, self.seen[-500:]))
        return self.seen.index(text, start)

    def type(self, data):
        os.write(self.fd, data)

    def close(self):
        try:
            os.kill(self.pid, 9)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


class CursorQuery(unittest.TestCase):
    @staticmethod
    def line_mode(fd):
        lflag = termios.tcgetattr(fd)[3]
        return bool(lflag & termios.ICANON) and bool(lflag & termios.ECHO)

    def test_a_late_answer_is_neither_shown_nor_taken_as_input(self):
        t = Terminal(self)
        t.wait_for(ASK_ENTRY)
        t.type(b"1\r")
        t.wait_for(ASK_N)
        t.type(b"20\r")
        query = t.wait_for(QUERY)
        # Typed while the terminal is asked: kept for the next prompt.
        t.type(b"7\r")
        # The program gave up waiting and draws; the answer comes now, in the
        # middle of the 12-second picture.
        t.wait_for(b"@", query)
        t.type(b"\x1b[1;1R")
        rule = t.wait_for(RULE, query)
        # The kept 7 answers the entry prompt: N is asked at once.
        t.wait_for(ASK_N, rule)
        t.type(b"5\r")
        second = t.wait_for(RULE, rule + len(RULE))
        after = t.seen[query:second]
        self.assertEqual(after.count(b"@"), 400 + 25)
        self.assertNotIn(REFUSED, after)
        self.assertNotIn(b"[1;1R", after)

    def test_a_terminal_that_never_answers(self):
        t = Terminal(self)
        t.wait_for(ASK_ENTRY)
        t.type(b"1\r")
        t.wait_for(ASK_N)
        t.type(b"5\r")
        query = t.wait_for(QUERY)
        rule = t.wait_for(RULE, query)
        self.assertEqual(t.seen[query:rule].count(b"@"), 25)
        t.wait_for(ASK_ENTRY, rule)
        # Waiting for the answer needed the terminal unechoed; the line is
        # read with echo again.
        end = time.time() + termtest.HANG
        while not self.line_mode(t.fd):
            self.assertLess(time.time(), end, "the terminal stays unechoed")
            time.sleep(0.02)
        # Line input works as before: the next picture is drawn.
        t.type(b"2\r")
        t.wait_for(ASK_N, rule)
        t.type(b"5\r")
        t.wait_for(RULE, rule + len(RULE))
        self.assertNotIn(REFUSED, t.seen)

    def test_an_answer_in_time_places_the_picture(self):
        t = Terminal(self)
        t.wait_for(ASK_ENTRY)
        t.type(b"1\r")
        t.wait_for(ASK_N)
        t.type(b"5\r")
        query = t.wait_for(QUERY)
        # Seventeen rows were written (the menu, two prompts and their
        # answers): the cursor stands on row 17 of the window when the
        # program's first row is the window's first row, where the picture's
        # row 0 then goes.
        t.type(b"\x1b[17;30R")
        t.wait_for(RULE, query)
        self.assertIn(b"\x1b[1;50H@", t.seen[query:])
        self.assertNotIn(b"[17;30R", t.seen[query:])


if __name__ == "__main__":
    termtest.main()
