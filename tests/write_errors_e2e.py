"""Standard output that cannot be written: a full disk is told on standard
error in one line and ends the program with status 1; a closed pipe ends
it as it ends any filter."""
import os
import signal
import subprocess
import tempfile
import unittest

import termtest

# Programs with input that brings each to its end at once ("quick_end" in
# its folder's tests/program_checks.json).
CASES = [(p["name"], p["checks"]["quick_end"]) for p in termtest.programs()
         if "quick_end" in p["checks"]]


def run_into(name, stdin, stdout, cwd):
    p = subprocess.run([termtest.program(name)], input=stdin.encode(), stdout=stdout,
                       stderr=subprocess.PIPE, env=termtest.base_env(), cwd=cwd,
                       timeout=termtest.HANG)
    return p.returncode, p.stderr.decode("utf-8", errors="replace")


class WriteErrors(unittest.TestCase):
    def setUp(self):
        termtest.require("/dev/full")

    def test_a_full_disk_is_told_and_fails(self):
        for name, stdin in CASES:
            with self.subTest(program=name), tempfile.TemporaryDirectory() as cwd, \
                    open("/dev/full", "wb") as full:
                termtest.require_built(name)
                status, err = run_into(name, stdin, full, cwd)
                self.assertEqual(status, 1)
                lines = err.splitlines()
                self.assertEqual(len(lines), 1, err)
                self.assertTrue(lines[0].startswith(name + ": "), err)
                self.assertIn("No space left on device", lines[0])

    def test_a_closed_pipe_ends_the_program_as_a_filter(self):
        for name, stdin in CASES:
            with self.subTest(program=name), tempfile.TemporaryDirectory() as cwd:
                termtest.require_built(name)
                r, w = os.pipe()
                os.close(r)
                with open(w, "wb") as closed:
                    status, err = run_into(name, stdin, closed, cwd)
                self.assertEqual(status, -signal.SIGPIPE)
                self.assertEqual(err, "")


if __name__ == "__main__":
    termtest.main()
