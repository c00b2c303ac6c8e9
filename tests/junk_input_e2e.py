"""Every program, fed nothing or a stream of junk on a pipe, ends by itself.

Whatever arrives (letters, signs, 100 KB lines, bytes that are not UTF-8,
NUL bytes), a program must not crash, hang, spin or write terminal control
sequences to a pipe; at the end of input it ends within a few seconds with
the status its contract gives (0; the address book 1 only when memory ran
out).  Every program of the table is checked; one that is not built fails.
"""
import os
import shutil
import subprocess
import tempfile
import unittest

import termtest

PROGRAMS = termtest.program_names()

# Programs that wait between screens run with the clock sped up.
PACED = {p["name"]: 50 for p in termtest.programs() if p["checks"].get("paced")}

OUT_OF_MEMORY = "메모리가 부족합니다!"

SANITIZER_MARKS = ["ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                   "runtime error:", "ThreadSanitizer", "Caught "]

# Under faketime the paced programs' waits take moments; without it they
# are real, and the cow game's story alone takes minutes.  Either way the
# limit only catches a program that hangs or spins.
TIMEOUT = termtest.HANG
PACED_TIMEOUT = termtest.HANG if termtest.faketime_lib() else 400


# Short lines that are no valid answer to anything, or only by accident.
JUNK_LINES = [
    b"abc", b"QWERTY uiop", b"!@#$%^&*()_+-=[]{};':\",./<>?\\|`~",
    b"-", b"+", b"--5", b"+-3", b"1e5", b"3.75", b"",
    b"99999999999999999999", b"-2147483649", b"2147483648",
    b"\x00\x00abc\x00", b"\x00", b"\xff\xfe\xfd\xfc", b"\xc3\x28", b"\xe2\x82",
    b"\xed\xa0\x80", b"\xf0\x9f\x98\x80", b"\x80\x81\xbf",
    "한글 입력 ☆ ━".encode(), b"\t \t", b"x\ry", b"q", b"Q", b" ", b"n", b"y",
]

# Lines far longer than any buffer.
LONG_LINES = [b"A" * 100_000, b"7" * 100_000, "가".encode() * 40_000,
              b"\xff" * 100_000]


def junk_stream():
    """A fixed stream of what a careless or hostile user might type: junk
    and long lines at the first prompt, then junk after every menu entry
    1 to 9 (so the prompts behind the menus get it too), then a 0 with
    letters after it, and no line end at the very end."""
    lines = JUNK_LINES + LONG_LINES
    for entry in range(1, 10):
        lines.append(b"%d" % entry)
        lines.extend(JUNK_LINES)
        lines.append(LONG_LINES[entry % len(LONG_LINES)])
    lines.append(b"0x1F")
    return b"\r\n".join(lines[:3]) + b"\n" + b"\n".join(lines[3:]) + b"\n@@@"


def cp949_locale(directory):
    """Environment of a Korean CP949 locale built into DIRECTORY, or None
    when this machine cannot build one."""
    if not shutil.which("localedef"):
        return None
    subprocess.run(termtest.LOCALEDEF + ["-i", "ko_KR", "-f", "CP949",
                    os.path.join(directory, "ko_KR.CP949")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.isdir(os.path.join(directory, "ko_KR.CP949")):
        return None
    return {"LOCPATH": directory, "LC_ALL": "ko_KR.CP949", "LANG": "ko_KR.CP949"}


class JunkInput(unittest.TestCase):
    def run_program(self, name, data, env):
        timeout = PACED_TIMEOUT if name in PACED else TIMEOUT
        # A directory of its own: the address book writes book.txt there.
        with tempfile.TemporaryDirectory(prefix="junk-%s-" % name) as cwd:
            try:
                return termtest.run(name, data, cwd=cwd, speed=PACED.get(name),
                                    timeout=timeout, env=env)
            except subprocess.TimeoutExpired:
                self.fail("%s did not end within %d s of the end of its input" % (name, timeout))

    def check_ends_cleanly(self, name, data, env=None, encoding="utf-8"):
        r = self.run_program(name, data, env)
        for mark in SANITIZER_MARKS:
            self.assertNotIn(mark, r.err, "%s: %s" % (name, r.err[-3000:]))
        self.assertGreaterEqual(r.status, 0, "%s died of signal %d" % (name, -r.status))
        if name == "addrbook" and r.status == 1:
            self.assertIn(OUT_OF_MEMORY.encode(encoding), r.out_bytes,
                          "addrbook ended with 1 without running out of memory")
        else:
            self.assertEqual(r.status, 0, "%s: %r" % (name, r))
        self.assertNotIn(b"\x1b", r.out_bytes, "%s wrote an escape sequence to a pipe" % name)

    def each_program(self, check):
        for name in PROGRAMS:
            with self.subTest(program=name):
                termtest.require_built(name)
                check(name)

    def test_empty_input(self):
        self.each_program(lambda name: self.check_ends_cleanly(name, b""))

    def test_junk_then_end_of_input(self):
        data = junk_stream()
        self.each_program(lambda name: self.check_ends_cleanly(name, data))

    def test_junk_under_a_cp949_locale(self):
        # There the console passes bytes through unchanged: the programs
        # meet the broken and lone bytes themselves, not "?".
        with tempfile.TemporaryDirectory(prefix="junk-locale-") as directory:
            env = cp949_locale(directory)
            if env is None:
                self.skipTest("cannot build the ko_KR.CP949 locale")
            data = junk_stream()
            self.each_program(
                lambda name: self.check_ends_cleanly(name, data, env, "cp949"))


if __name__ == "__main__":
    termtest.main()
