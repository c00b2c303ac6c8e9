"""addrbook on a pipe, in a temporary directory: the book it appends to."""
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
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

    def read_book_bytes(self):
        """The book's bytes, each line end as "\n".  The book is a text
        file: on Windows every line ends in CR LF."""
        with open(self.book, "rb") as f:
            data = f.read()
        if termtest.emulated():
            self.assertNotRegex(data, rb"(?<!\r)\n", "a line end without CR")
            data = data.replace(b"\r\n", b"\n")
        return data

    def read_book(self):
        return self.read_book_bytes().decode("utf-8")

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

    def test_two_runs_saving_at_once_keep_every_block_whole(self):
        # Two runs of 2000 entries wait at their last note prompt, then save
        # at the same time.  Nobody reads their screens for a while, so both
        # stop in the middle of saving; once the book holds blocks of both,
        # they go on side by side.
        count = 2000
        last_prompt = ("비고[%d] : " % (count - 1)).encode()

        def entry(run, i):
            return ("%s%d" % (run, i), "%s%010d" % (run, i), "%s%d@x.kr" % (run, i),
                    (run * 60) + str(i))

        def lines(run):
            out = ["%d" % count]
            for i in range(count):
                out.extend(entry(run, i))
            return out

        go_on = threading.Event()

        def drain(pipe, seen, prompted):
            while True:
                chunk = os.read(pipe.fileno(), 65536)
                if not chunk:
                    return
                seen.extend(chunk)
                if not prompted.is_set() and last_prompt in seen:
                    prompted.set()
                    go_on.wait(120)

        runs = []
        for run in "AB":
            p = subprocess.Popen(termtest.command(termtest.program("addrbook")), cwd=self.dir,
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 env=termtest.base_env())
            prompted = threading.Event()
            reader = threading.Thread(target=drain, args=(p.stdout, bytearray(), prompted))
            reader.start()
            runs.append((run, p, prompted, reader))
        try:
            for run, p, _, _ in runs:
                p.stdin.write(termtest.feed(("\n".join(lines(run)[:-1]) + "\n").encode()))
                p.stdin.flush()
            for run, p, prompted, _ in runs:
                self.assertTrue(prompted.wait(60), "run %s never asked for its last note" % run)
            for run, p, _, _ in runs:
                p.stdin.write(termtest.feed((lines(run)[-1] + "\n").encode()))
                p.stdin.close()
            deadline = time.time() + 60
            while not (os.path.exists(self.book) and
                       all("name [0] : %s0\n" % run in self.read_book() for run in "AB")):
                self.assertLess(time.time(), deadline, "the runs never both saved")
                time.sleep(0.01)
            go_on.set()
            for run, p, _, _ in runs:
                self.assertEqual(p.wait(timeout=60), 0)
        finally:
            go_on.set()
            for run, p, _, reader in runs:
                if p.poll() is None:
                    p.kill()
                    p.wait()
                if not p.stdin.closed:
                    p.stdin.close()
                reader.join()
                p.stdout.close()

        book = self.read_book()
        self.assertTrue(book.startswith("\n") and book.endswith("\n"), book[:200])
        blocks = book[1:-1].split("\n\n")
        next_index = {"A": 0, "B": 0}
        for block in blocks:
            head = re.match(r"name \[\d+\] : (.)", block)
            run = head.group(1) if head else None
            self.assertIn(run, next_index, "broken block: %r" % block)
            i = next_index[run]
            name, phone, email, note = entry(run, i)
            self.assertEqual(block, "name [%d] : %s\nphone[%d] : %s\nemail[%d] : %s\nnote [%d] : %s"
                             % (i, name, i, phone, i, email, i, note))
            next_index[run] += 1
        self.assertEqual(next_index, {"A": count, "B": count})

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
        self.assertEqual(
            self.read_book_bytes(),
            "\nname [0] : 홍길동\nphone[0] : 01012345678\n"
            "email[0] : a@b.c\nnote [0] : 비고\n".encode("cp949"))


if __name__ == "__main__":
    termtest.main()
