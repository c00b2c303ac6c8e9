"""Input from a file made with a Windows editor: every line ends in CR LF,
and each CR LF is one line end, so every program shows the same screens as
with LF line ends (and the address book saves the same book)."""
import os
import tempfile
import unittest

import termtest

# Program, its input with LF line ends ("crlf_input" in its folder's
# tests/program_checks.json).
CASES = [(p["name"], p["checks"]["crlf_input"]) for p in termtest.programs()
         if "crlf_input" in p["checks"]]


class CrLf(unittest.TestCase):
    def run_in_folder(self, name, stdin):
        with tempfile.TemporaryDirectory() as cwd:
            r = termtest.run(name, stdin, cwd=cwd)
            book = os.path.join(cwd, "book.txt")
            saved = None
            if os.path.exists(book):
                with open(book, "rb") as f:
                    saved = f.read()
                # On Windows the book is a text file with CR LF line ends.
                if termtest.windows():
                    saved = saved.replace(b"\r\n", b"\n")
        return r, saved

    def test_cr_lf_is_one_line_end(self):
        for name, stdin in CASES:
            with self.subTest(program=name):
                termtest.require_built(name)
                lf, lf_book = self.run_in_folder(name, stdin)
                crlf, crlf_book = self.run_in_folder(name, stdin.replace("\n", "\r\n"))
                self.assertEqual(crlf.status, lf.status)
                self.assertEqual(crlf.out, lf.out)
                self.assertEqual(crlf_book, lf_book)

    def test_the_address_book_takes_cr_lf_fields_whole(self):
        if not os.path.exists(termtest.program("addrbook")):
            self.skipTest("addrbook is not built")
        # Fed with CR LF, no field takes a line end and none shifts: only
        # the phone number typed with hyphens is refused.
        r, book = self.run_in_folder("addrbook", dict(CASES)["addrbook"].replace("\n", "\r\n"))
        self.assertEqual(r.status, 0)
        self.assertEqual(r.out.count("잘못 입력하셨습니다."), 1, r)
        self.assertEqual(book.decode(),
                         "\nname [0] : kim\nphone[0] : 01012345678\nemail[0] : kim@x.kr\n"
                         "note [0] : \n"
                         "\nname [1] : lee\nphone[1] : 01098765432\nemail[1] : lee@y.kr\n"
                         "note [1] : note\n")


if __name__ == "__main__":
    termtest.main()
