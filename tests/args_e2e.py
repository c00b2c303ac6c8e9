"""Every program answers its command line: --help, --version, and one line
on standard error for anything else; without arguments it runs as always.
Every program of the table is checked; one that is not built fails."""
import os
import unicodedata
import unittest

import termtest

PROGRAMS = termtest.program_names()

PACKAGE = os.environ.get("PROJECT_NAME", "korean-console-programs")
VERSION = os.environ["PROJECT_VERSION"]


def columns(line):
    """Terminal columns of a line: wide (Hangul) characters take two."""
    return sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in line)


class CommandLine(unittest.TestCase):
    def each_program(self, check):
        for name in PROGRAMS:
            with self.subTest(program=name):
                termtest.require_built(name)
                check(name)

    def answer(self, name, *args):
        # Empty input: a program that wrongly started would end at once
        # instead of hanging the test.
        return termtest.run(name, stdin="", args=args)

    def test_help(self):
        def check(name):
            r = self.answer(name, "--help")
            self.assertEqual(r.status, 0, r)
            self.assertEqual(r.err, "")
            lines = r.out.split("\n")
            self.assertEqual(lines[0], "사용법: %s [--help | --version]" % name)
            self.assertTrue(lines[1].strip(), "a one-line summary follows the usage")
            for word in ("--help", "--version", "옵션:", "환경:", "NO_COLOR"):
                self.assertIn(word, r.out)
            # Each platform names what it honours: Windows has no locale
            # variables or terminal descriptions, but an ANSI code page.
            honoured, unknown = ("ANSI 코드 페이지",), ("LANG", "LC_ALL", "TERM")
            if not termtest.windows():
                honoured, unknown = unknown, honoured
            for word in honoured:
                self.assertIn(word, r.out)
            for word in unknown:
                self.assertNotIn(word, r.out)
            self.assertNotIn("\x1b", r.out)
            for line in lines:
                self.assertLessEqual(columns(line), 80, line)
        self.each_program(check)

    def test_help_names_the_file_the_address_book_writes(self):
        if not os.path.exists(termtest.program("addrbook")):
            self.skipTest("addrbook is not built")
        r = self.answer("addrbook", "--help")
        self.assertIn("파일:\n  book.txt", r.out)
        self.assertNotIn("파일:", self.answer("guessnum", "--help").out)

    def test_version(self):
        def check(name):
            r = self.answer(name, "--version")
            self.assertEqual(r.status, 0, r)
            self.assertEqual(r.err, "")
            self.assertEqual(r.out, "%s (%s) %s\n" % (name, PACKAGE, VERSION))
        self.each_program(check)

    def test_anything_else_is_refused_on_standard_error(self):
        for arg in ("--frobnicate", "hello", "-h"):
            def check(name):
                r = self.answer(name, arg)
                self.assertEqual(r.status, 2, r)
                self.assertEqual(r.out, "")
                self.assertEqual(r.err.count("\n"), 1, r.err)
                self.assertTrue(r.err.endswith("\n"), r.err)
                self.assertIn("'%s'" % arg, r.err)
                self.assertIn("%s --help" % name, r.err)
            with self.subTest(arg=arg):
                self.each_program(check)

    def test_without_arguments_the_program_runs(self):
        if not os.path.exists(termtest.program("guessnum")):
            self.skipTest("guessnum is not built")
        r = termtest.run("guessnum", stdin="30\n19\n")
        self.assertEqual(r.status, 0, r)
        self.assertIn("30보다 작습니다!\n", r.out)
        self.assertIn("정답입니다!\n시도한 횟수는 2회 입니다.", r.out)
        self.assertEqual(r.err, "")


if __name__ == "__main__":
    termtest.main()
