"""Descriptors left non-blocking by whoever opened them (a shell that set
its terminal O_NONBLOCK, the other end of a pipe) work as blocking ones:
a read that finds nothing yet waits for input instead of taking it for the
end, and a write that finds a slow reader waits for it instead of failing."""
import fcntl
import os
import subprocess
import sys
import threading
import time
import unittest

import termtest

# Sets O_NONBLOCK on standard input (in a terminal, the one open file that
# standard output and error share too), then runs the program.
NONBLOCKING = r"""
import fcntl, os, sys
fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)
os.execv(sys.argv[1], sys.argv[1:])
"""

# The first prompt of each program, and what then ends it: lines, or a key.
FIRST_PROMPT = [
    ("guessnum", "숫자 입력(1부터 30까지) :", ["19\n"]),
    ("memberdesk", "> 번호 선택 :", ["0\n"]),
    ("slotline", "난이도 선택 <1~7> :", ["1\n", "q"]),
]


def built(test, name):
    if not os.path.exists(termtest.program(name)):
        test.skipTest("%s is not built" % name)


def set_nonblocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


def run_with(name, stdin, stdout):
    return subprocess.Popen([termtest.program(name)], stdin=stdin, stdout=stdout,
                            stderr=subprocess.PIPE, env=termtest.base_env())


class NonBlocking(unittest.TestCase):
    def test_a_nonblocking_terminal_waits_for_the_answer(self):
        for name, prompt, answers in FIRST_PROMPT:
            with self.subTest(program=name):
                built(self, name)
                argv = [sys.executable, "-c", NONBLOCKING, termtest.program(name)]
                with termtest.Tmux(argv) as t:
                    t.wait_for(prompt)
                    time.sleep(0.5)
                    self.assertFalse(t.exited(), "%s ended by itself at its prompt" % name)
                    for answer in answers:
                        if answer.endswith("\n"):
                            t.type(answer[:-1])
                            t.send("Enter")
                        else:
                            t.type(answer)
                    self.assertEqual(t.wait_exit(), 0)

    def test_a_nonblocking_pipe_waits_for_input_written_late(self):
        built(self, "guessnum")
        r, w = os.pipe()
        set_nonblocking(r)
        p = run_with("guessnum", r, subprocess.PIPE)
        os.close(r)
        time.sleep(0.5)  # the program meets an empty pipe
        try:
            os.write(w, "30\n19\n".encode())
        except BrokenPipeError:
            pass  # it took the empty pipe for the end: the output tells
        os.close(w)
        out, err = p.communicate(timeout=termtest.HANG)
        self.assertEqual((p.returncode, err), (0, b""))
        self.assertTrue(out.decode().endswith("정답입니다!\n시도한 횟수는 2회 입니다."), out.decode())

    def test_a_nonblocking_pipe_waits_for_a_slow_reader(self):
        # A thousand refused menu choices: far more text than a pipe holds,
        # written before the reader starts to read a second later.
        built(self, "memberdesk")
        stdin = "9\n" * 1000 + "0\n"
        expected = subprocess.run([termtest.program("memberdesk")], input=stdin.encode(),
                                  stdout=subprocess.PIPE, env=termtest.base_env(),
                                  timeout=termtest.HANG).stdout
        self.assertGreater(len(expected), 200_000)
        r, w = os.pipe()
        set_nonblocking(w)
        p = run_with("memberdesk", subprocess.PIPE, w)
        os.close(w)
        errors = []
        feeder = threading.Thread(target=lambda: errors.append(p.communicate(stdin.encode())[1]))
        feeder.start()
        time.sleep(1)
        got = bytearray()
        with os.fdopen(r, "rb") as out:
            while chunk := out.read(65536):
                got += chunk
        feeder.join(termtest.HANG)
        self.assertEqual((p.returncode, errors), (0, [b""]))
        self.assertEqual(bytes(got), expected)


if __name__ == "__main__":
    termtest.main()
