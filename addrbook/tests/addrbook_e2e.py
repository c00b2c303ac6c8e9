"""addrbook on a pipe, in a temporary directory: the book it appends to."""
import os
import shutil
import subprocess
import tempfile
import unittest

import termtest

HINT = "\n종료를 원하시면 'end'를 입력해주세요.\n\n"
ENTRIES = ("2\n"
           "홍길동\n010-1234-5678\n01012345678\nhong@mail.com\n친구\n"
           "김 철수\n01098765432\nkim@x.kr\n\n")
BLOCKS = ("\nname [0] : 홍길동\nphone[0] : 01012345678\n"
          "email[0] : hong@mail.com\nnote [0] : 친구\n"
          "\nname [1] : 김 철수\nphone[1] : 01098765432\n"
          "email[1] : kim@x.kr\nnote [1] : \n")


class AddrBook(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="addrbook_e2e_")
        self.book = os.path.join(self.dir, "book.txt")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_book(self, stdin):
        return termtest.run("addrbook", stdin, cwd=self.dir)

    def read_book(self):
        with open(self.book, "rb") as f:
            return f.read().decode("utf-8")

    def test_two_runs_append_blocks_indexed_0_1_0_1(self):
        r = self.run_book(ENTRIES)
        self.assertEqual(r.status, 0)
        self.assertEqual(
            r.out,
            "입력 수 : " + HINT + "이름[0] : 번호[0] : 잘못 입력하셨습니다.\n"
            "번호[0] : 메일[0] : 비고[0] : " + HINT +
            "이름[1] : 번호[1] : 메일[1] : 비고[1] : "
            "\n---------저장[0]----------\nname [0] : 홍길동\n"
            "phone[0] : 01012345678\nemail[0] : hong@mail.com\nnote [0] : 친구\n"
            "\n---------저장[1]----------\nname [1] : 김 철수\n"
            "phone[1] : 01098765432\nemail[1] : kim@x.kr\nnote [1] : \n")
        self.assertEqual(self.run_book(ENTRIES).status, 0)
        self.assertEqual(self.read_book(), BLOCKS + BLOCKS)

    def test_count_zero_and_stop_word_create_an_empty_book(self):
        for stdin in ["0\n", "4\nend\n"]:
            if os.path.exists(self.book):
                os.remove(self.book)
            r = self.run_book(stdin)
            self.assertEqual(r.status, 0, stdin)
            self.assertEqual(self.read_book(), "", stdin)

    def test_counts_that_cannot_be_allocated(self):
        for count in ["-3", "99999999999"]:
            r = self.run_book(count + "\nA\n")
            self.assertEqual(r.status, 1, count)
            self.assertEqual(r.out, "입력 수 : 메모리가 부족합니다!\n")
            self.assertFalse(os.path.exists(self.book))

    def test_book_that_cannot_be_opened(self):
        os.mkdir(self.book)
        r = self.run_book("1\nA\n01011112222\na@b.c\nn\n")
        self.assertNotEqual(r.status, 0)
        self.assertTrue(r.out.endswith(
            "note [0] : n\nbook.txt 파일을 열 수 없어 저장하지 못했습니다.\n"), r)

    def test_end_of_input_mid_entry_keeps_the_finished_ones(self):
        r = self.run_book("5\nA\n01011112222\na@b.c\nn\nB\n0103333")
        self.assertEqual(r.status, 0)
        self.assertEqual(self.read_book(),
                         "\nname [0] : A\nphone[0] : 01011112222\n"
                         "email[0] : a@b.c\nnote [0] : n\n")

    def test_cp949_user_gets_a_cp949_book(self):
        locales = os.path.join(self.dir, "locales")
        if not shutil.which("localedef") or not os.path.exists(
                "/usr/share/i18n/locales/ko_KR"):
            self.skipTest("no localedef or ko_KR locale source")
        os.mkdir(locales)
        built = subprocess.run(
            ["localedef", "-f", "CP949", "-i", "ko_KR",
             os.path.join(locales, "ko_KR.CP949")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.isdir(os.path.join(locales, "ko_KR.CP949")):
            self.skipTest("ko_KR.CP949 could not be built (%d)" % built.returncode)
        env = {"LOCPATH": locales, "LANG": "ko_KR.CP949", "LC_ALL": "ko_KR.CP949"}
        stdin = "1\n홍길동\n01012345678\na@b.c\n비고\n".encode("cp949")
        r = termtest.run("addrbook", stdin, cwd=self.dir, env=env)
        self.assertEqual(r.status, 0)
        self.assertTrue(r.out_bytes.endswith(
            "note [0] : 비고\n".encode("cp949")), r)
        with open(self.book, "rb") as f:
            self.assertEqual(
                f.read(),
                "\nname [0] : 홍길동\nphone[0] : 01012345678\n"
                "email[0] : a@b.c\nnote [0] : 비고\n".encode("cp949"))


if __name__ == "__main__":
    termtest.main()
