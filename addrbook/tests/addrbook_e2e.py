"""addrbook on a pipe, in a temporary directory: the book it appends to."""
import errno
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

    def reset_dir(self):
        shutil.rmtree(self.dir)
        os.mkdir(self.dir)

    def run_book(self, stdin):
        return termtest.run("addrbook", stdin, cwd=self.dir)

    def run_book_as(self, user, stdin):
        """Runs addrbook with USER (a command prefix that changes the user)."""
        p = subprocess.run(user + termtest.command(termtest.program("addrbook")),
                           input=termtest.feed(stdin.encode()), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, env=termtest.base_env(), cwd=self.dir,
                           timeout=termtest.HANG)
        result = termtest.Result(p.returncode, p.stdout, p.stderr)
        termtest.check_not_crashed("addrbook", result)
        return result

    def read_book_bytes(self):
        """The book's bytes, each line end as "\n".  The book is a text
        file: on Windows every line ends in CR LF."""
        with open(self.book, "rb") as f:
            data = f.read()
        if termtest.windows():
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

    def test_books_that_cannot_be_opened(self):
        # What the book is, and the reason it cannot be opened: the
        # system's, or that it is no regular file, which is never waited on.
        not_a_file = "일반 파일이 아닙니다"

        def directory():
            os.mkdir(self.book)
            return os.strerror(errno.EISDIR)

        def read_only_file():
            with open(self.book, "w") as f:
                f.write("earlier\n")
            os.chmod(self.book, 0o444)
            return os.strerror(errno.EACCES)

        def symlink_loop():
            os.symlink("book.txt", self.book)
            return os.strerror(errno.ELOOP)

        def fifo_nobody_reads():
            os.mkfifo(self.book)
            return not_a_file

        def device():
            os.symlink(os.devnull, self.book)
            return not_a_file

        for make in (directory, read_only_file, symlink_loop, fifo_nobody_reads, device):
            with self.subTest(make.__name__):
                if termtest.windows() and make in (fifo_nobody_reads, device):
                    continue  # POSIX files, which a Windows program never meets
                self.reset_dir()
                reason = make()
                user = []
                if make is read_only_file and os.geteuid() == 0:
                    # root writes to any file: the run is a plain user's.
                    if termtest.windows():
                        continue
                    termtest.require("setpriv")
                    os.chmod(self.dir, 0o755)
                    user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
                r = self.run_book_as(user, "1\nA\n01011112222\na@b.c\nn\n")
                self.assertEqual(r.status, 1, r)
                self.assertTrue(r.out.endswith(
                    "note [0] : n\nbook.txt 파일을 열 수 없어 저장하지 못했습니다.\n"), r)
                self.assertIn("book.txt", r.err)
                if not termtest.windows():
                    self.assertIn(reason, r.err)
                self.assertEqual(len(r.err.splitlines()), 1, r)

    def test_full_file_system_keeps_the_book_whole(self):
        # A small tmpfs, mounted in a mount namespace of the test's own so
        # nothing outlives it, holds a book with earlier content and a file
        # that fills the rest; the run's blocks cannot all fit.
        if termtest.windows():
            self.skipTest("wine's server works outside the test's mount namespace")
        if os.geteuid() != 0:
            self.skipTest("mounting a small file system needs root")
        termtest.require("unshare")
        count = 100
        earlier = "earlier line\n"
        entries = [("N%d" % i, "010%08d" % i, "e%d@x.kr" % i, "note %d" % i)
                   for i in range(count)]
        with open(os.path.join(self.dir, "input"), "wb") as f:
            f.write(termtest.feed(("%d\n" % count + "".join(
                "%s\n%s\n%s\n%s\n" % e for e in entries)).encode()))
        script = r"""
            set -e
            mkdir small && mount -t tmpfs -o size=64k small small && cd small
            printf '%s' "$EARLIER" > book.txt
            dd if=/dev/zero of=filler bs=4096 2>/dev/null || true
            status=0
            "$@" < ../input > ../out 2> ../err || status=$?
            cp book.txt ../book.txt
            exit $status
        """
        p = subprocess.run(
            ["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh"] +
            termtest.command(termtest.program("addrbook")),
            cwd=self.dir, env=termtest.base_env({"EARLIER": earlier}),
            timeout=termtest.HANG)
        with open(os.path.join(self.dir, "out"), encoding="utf-8") as f:
            out = f.read()
        with open(os.path.join(self.dir, "err"), encoding="utf-8") as f:
            err = f.read()
        self.assertEqual(p.returncode, 1, (out[-300:], err))
        self.assertTrue(out.endswith("book.txt 파일에 저장하지 못했습니다.\n"), out[-300:])
        self.assertEqual(err.count("\n"), 1, err)
        self.assertIn("book.txt", err)
        self.assertIn(os.strerror(errno.ENOSPC), err)
        book = self.read_book()
        self.assertTrue(book.startswith(earlier), book[:100])
        saved = ""
        for i, (name, phone, email, note) in enumerate(entries):
            block = ("\nname [%d] : %s\nphone[%d] : %s\nemail[%d] : %s\nnote [%d] : %s\n"
                     % (i, name, i, phone, i, email, i, note))
            if earlier + saved == book:
                break
            saved += block
        self.assertEqual(book, earlier + saved, "not whole blocks: %r" % book[-200:])
        self.assertGreater(len(saved), 0)
        self.assertLess(len(saved), count * 60)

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
            termtest.LOCALEDEF + ["-f", "CP949", "-i", "ko_KR",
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
