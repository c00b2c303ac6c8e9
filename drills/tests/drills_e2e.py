"""drills on a pipe, UTF-8 in and out."""
import os
import subprocess
import unittest

import termtest

PAUSE = "계속하려면 아무 키나 누르십시오 . . . "
START = "화폐종류별 매수 계산 프로그램\n월급을 입력하세요 : "
SIZE = "삼각형프로그램\n숫자 입력 : "
HEADINGS = [
    "\n--------triangle1 (Left down Triangle)------\n",
    "\n--------triangle2 (Left up Triangle)------\n",
    "\n-------triangle3 (Right down Triangle)------\n",
    "\n--------triangle4 (Right up Triangle)------\n",
    "\n--------Diamond------\n",
    "\n--------SandGlass------\n",
    "\n--------Diamond------\n",
]
UNITS = ["10000", "5000", "1000", "500", "100", "50", "10", "5", "1"]


def breakdown(counts):
    return "".join("%s원권  %d 매\n" % (u, c) for u, c in zip(UNITS, counts))


def patterns(bodies):
    return "".join(h + b for h, b in zip(HEADINGS, bodies))


class Drills(unittest.TestCase):
    def test_salary_and_size_on_one_line(self):
        r = termtest.run("drills", "38888 3\n")
        self.assertEqual(r.status, 0)
        bodies = ["\n*\n**\n", "***\n** \n*  \n", "   \n  *\n **\n", "***\n **\n  *\n",
                  "   \n  *\n ***\n******\n ****\n  **\n",
                  "*****\n ***\n  *\n   \n  *\n ***\n", "***\n* *\n***\n"]
        self.assertEqual(r.out, START + breakdown([3, 1, 3, 1, 3, 1, 3, 1, 3]) + SIZE
                         + patterns(bodies) + PAUSE + "\n")
        self.assertNotIn("\x1b", r.out)

    def test_no_number_or_end_of_input_uses_the_defaults(self):
        for stdin in ["", "월급\n7\n", b"\xff\x00\n"]:
            with self.subTest(stdin=stdin):
                r = termtest.run("drills", stdin)
                self.assertEqual(r.status, 0)
                self.assertEqual(r.out, START + breakdown([1, 0, 3, 1, 0, 0, 0, 0, 2]) + SIZE
                                 + patterns([""] * 6 + ["\n\n"]) + PAUSE + "\n")


    def test_the_pause_on_a_pipe_kept_open_waits_for_new_input(self):
        # A script feeds both numbers and then waits: the line end after the
        # size belongs to the size's read, so the pause waits for more.
        p = subprocess.Popen(termtest.command(termtest.program("drills")), stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, env=termtest.base_env())
        try:
            p.stdin.write(b"13502\n4\n")
            p.stdin.flush()
            seen = b""
            while PAUSE.encode() not in seen:
                chunk = os.read(p.stdout.fileno(), 65536)
                self.assertTrue(chunk, "ended before the pause: %r" % seen.decode())
                seen += chunk
            with self.assertRaises(subprocess.TimeoutExpired):
                p.wait(timeout=1)
            p.stdin.write(b"\n")
            p.stdin.close()
            self.assertEqual(p.wait(timeout=termtest.HANG), 0)
            out = (seen + p.stdout.read()).decode()
            self.assertTrue(out.startswith(START + breakdown([1, 0, 3, 1, 0, 0, 0, 0, 2]) + SIZE), out)
            self.assertTrue(out.endswith(PAUSE + "\n"), out)
        finally:
            if p.poll() is None:
                p.kill()
                p.wait()
            p.stdout.close()
            if not p.stdin.closed:
                p.stdin.close()


if __name__ == "__main__":
    termtest.main()
