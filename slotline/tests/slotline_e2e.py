"""slotline as a user meets it: on pipes, and on a real terminal under tmux."""
import os
import pty
import re
import select
import signal
import tempfile
import termios
import time
import unittest

import termtest

RULES = ("===================규칙설명====================\n"
         " 위쪽 방향으로 돌아가는 슬롯 머신 게임 같은 문자가 이웃한 갯수가 많을 수록 점수가 배로 증가!\n"
         " \n"
         " ex) 12344 ====> 1 + 2 + 3 + 16 = 22점\n"
         " ex) 12444 ====> 1 + 2 + 64 = 67점\n"
         " ")
PROMPT = "난이도 선택 <1~7> : "
REFUSED = "이상한 수를 입력하신거 같습니다 다시 입력해주세요...\n"
RULE = "=" * 25
DIGIT_ROW = re.compile(r"^(?: {4}\d){5}$")
PANEL_END = " <space bar>를 누르세요! <'q'>를 누르면 꺼집니다"


def score(d):
    """Face values plus, per run of equal neighbours, a, a^2, a^4, ..."""
    total, run = sum(d), 0
    for i in range(4):
        if d[i] == d[i + 1]:
            run += 1
            total += d[i] ** (2 ** (run - 1))
        else:
            run = 0
    return total


def pay_row_pattern(stops):
    """The pay line with `stops` columns stopped and ">" on the next one."""
    stopped = r"(?: {4}\d)" * stops
    if stops == 5:
        return re.compile("^" + stopped + "  <<$")
    return re.compile("^" + stopped + r"  > \d" + r"(?: {4}\d)" * (4 - stops) + "  <<$")


def board_of(screen, stops):
    """The 11 rows of digits when the top of the screen is a whole board
    with `stops` columns stopped, else None."""
    if len(screen) < 14:
        return None
    rows = screen[0:5] + [screen[7]] + screen[9:14]
    if not (all(DIGIT_ROW.match(r) for r in screen[0:5] + screen[9:14])
            and screen[5] == "" and screen[6] == RULE and screen[8] == RULE
            and pay_row_pattern(stops).match(screen[7])):
        return None
    return [[int(x) for x in re.findall(r"\d", r)] for r in rows]


def panel_of(screen):
    """The panel's six lines under a board, or None."""
    if len(screen) < 22 or screen[14] != "" or screen[21] != PANEL_END:
        return None
    return screen[15:21]


class Pipe(unittest.TestCase):
    def test_difficulty_prompt_refusals(self):
        bad = ["0", "8", "-1", "abc", "99999999999", "x" * 100000, "7" * 100000]
        r = termtest.run("slotline", "\n".join(bad) + "\n3x\nq")
        self.assertEqual(r.status, 0, r)
        prelude = RULES + PROMPT + (REFUSED + PROMPT) * len(bad)
        self.assertTrue(r.out.startswith(prelude), r)
        rest = r.out[len(prelude):].split("\n")
        # The game ran and ended on "q": its last screen is a board alone.
        self.assertIsNotNone(board_of(rest[-15:-1], 0), r)
        self.assertEqual(rest[-1], "")

    def test_end_of_input_at_the_prompt(self):
        for given, refusals in [("", 0), ("9", 1), ("abc\n", 1)]:
            r = termtest.run("slotline", given)
            self.assertEqual(r.status, 0, r)
            self.assertEqual(r.out, RULES + PROMPT + (REFUSED + PROMPT) * refusals + "\n")

    def test_end_of_input_during_the_game_ends_it(self):
        # Without the end of input the game would go on for minutes.
        start = time.time()
        r = termtest.run("slotline", "1\n" + " " * 7)
        self.assertEqual(r.status, 0, r)
        self.assertLess(time.time() - start, 30, r)


class Terminal(unittest.TestCase):
    def start(self):
        cwd = tempfile.TemporaryDirectory(prefix="slotline-")
        self.addCleanup(cwd.cleanup)
        return termtest.Tmux(termtest.program("slotline"), cwd=cwd.name)

    def cpu_seconds(self, t):
        termtest.require("/proc/self/stat")
        with open(t.pidfile) as f:
            pid = int(f.read())
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def wait_board(self, t, stops, panel=True, timeout=termtest.HANG, unlike=None):
        """The next whole board with STOPS columns stopped (and the panel
        under it, or none); with UNLIKE, the next one that differs from it."""
        end = time.time() + timeout
        while time.time() < end:
            scr = t.screen()
            board = board_of(scr, stops)
            lines = panel_of(scr)
            if board and (lines if panel else lines is None) and board != unlike:
                return board, lines
            time.sleep(0.05)
        self.fail("no board with %d stopped; screen:\n%s" % (stops, "\n".join(t.screen())))

    def assert_terminal_restored(self, t):
        modes = t.stty_after_exit().split()
        self.assertIn("icanon", modes)
        self.assertIn("echo", modes)

    def test_a_full_line_then_q(self):
        with self.start() as t:
            t.wait_for(PROMPT.rstrip())
            t.type("1")
            t.send("Enter")
            board, panel = self.wait_board(t, 0)
            # The panel scores the row that the next pass puts on the pay
            # line: the one just below it now.
            self.assertEqual(panel, ["현재 줄의 점수 %d" % score(board[6]), "총 점수 : 0",
                                     "남은 기회14", "당신의 실력 점수... : 0.000000",
                                     "선형회귀를 기반으로한 다음 예측 점수 :", ""])

            # Five stops: each stopped column then stands still in every row.
            stopped = None
            for stops in range(1, 6):
                t.send("Space")
                board, panel = self.wait_board(t, stops)
                if stopped:
                    self.assertEqual([row[:stops - 1] for row in board], stopped)
                stopped = [row[:stops] for row in board]
                time.sleep(0.8)  # a pass or more: the stopped digits stay put
                again, _ = self.wait_board(t, stops)
                self.assertEqual([row[:stops] for row in again], stopped)

            line = score(board[5])
            self.assertEqual(panel[0:4], ["현재 줄의 점수 %d" % line, "총 점수 : %d" % line,
                                          "남은 기회14", "당신의 실력 점수... : 0.000000"])

            # The sixth press starts the next line.
            t.send("Space")
            board, panel = self.wait_board(t, 0)
            self.assertEqual(panel[1:4], ["총 점수 : %d" % line, "남은 기회13",
                                          "당신의 실력 점수... : %d.000000" % line])

            # Other keys do nothing; "q" ends the game on a board alone.
            t.type("Qx")
            time.sleep(0.8)
            self.wait_board(t, 0)
            t.type("q")
            self.assertEqual(t.wait_exit(), 0)
            self.wait_board(t, 0, panel=False)
            self.assert_terminal_restored(t)

    def test_level_7_scrolls_without_busy_waiting(self):
        with self.start() as t:
            t.wait_for(PROMPT.rstrip())
            t.type("7")
            t.send("Enter")
            first, panel = self.wait_board(t, 0)
            self.assertEqual(panel[2], "남은 기회8")
            before = self.cpu_seconds(t)
            time.sleep(3)
            self.assertLess(self.cpu_seconds(t) - before, 3 * 0.5, "CPU seconds in 3 s")
            # The board repeats every 11 passes, so a later capture may
            # match the first: it scrolls when some board differs.
            self.wait_board(t, 0, unlike=first)
            t.type("q")
            self.assertEqual(t.wait_exit(), 0)
            self.assert_terminal_restored(t)

    def test_raw_keys_leave_signals_on_and_extensions_off(self):
        # While the game reads single keys, Ctrl-C must still interrupt
        # (ISIG), and the terminal's extended keys must be off (IEXTEN): on
        # macOS and the BSDs Ctrl-O would swallow the board and Ctrl-T print
        # a status line over it.
        with self.start() as t:
            t.wait_for(PROMPT.rstrip())
            t.type("4")
            t.send("Enter")
            self.wait_board(t, 0)
            lflag = t.tty_modes()[3]
            self.assertFalse(lflag & termios.ICANON)
            self.assertFalse(lflag & termios.IEXTEN)
            self.assertTrue(lflag & termios.ISIG)
            t.send("C-c")
            self.assertEqual(t.wait_exit(), 128 + signal.SIGINT)
            self.assert_terminal_restored(t)

    def test_signals_restore_the_terminal(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(sig=sig.name), self.start() as t:
                t.wait_for(PROMPT.rstrip())
                t.type("4")
                t.send("Enter")
                self.wait_board(t, 0)
                if sig == signal.SIGINT:
                    t.send("C-c")
                else:
                    t.kill(sig)
                self.assertEqual(t.wait_exit(), 128 + sig)
                self.assert_terminal_restored(t)


class DumbTerminal(unittest.TestCase):
    def test_plain_text_with_a_line_end_for_each_clear(self):
        # TERM=dumb: keys are still read one at a time, but the screen gets
        # plain text only; each pass's clear shows as a line end.
        if termtest.windows():
            self.skipTest("a POSIX terminal test")
        env = termtest.base_env({"TERM": "dumb"})
        pid, fd = pty.fork()
        if pid == 0:
            os.execve(termtest.program("slotline"), ["slotline"], env)
        seen = b""
        try:
            end = time.time() + termtest.HANG
            def read_until(text, count=1):
                nonlocal seen
                while seen.count(text) < count:
                    self.assertLess(time.time(), end, seen[-500:])
                    ready, _, _ = select.select([fd], [], [], 1)
                    if ready:
                        seen += os.read(fd, 65536)
            read_until(PROMPT.rstrip().encode())
            os.write(fd, b"7\r")
            read_until(PANEL_END.encode(), 3)
            os.write(fd, b"q")
            _, status = os.waitpid(pid, 0)
            pid = 0
            self.assertEqual(os.waitstatus_to_exitcode(status), 0)
        finally:
            if pid:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
            os.close(fd)
        self.assertNotIn(b"\x1b", seen)
        # A pass ends with the panel and three line ends; the clear of the
        # next pass adds one more before its board.
        self.assertIn((PANEL_END + "\n\n\n\n").encode().replace(b"\n", b"\r\n"), seen)


if __name__ == "__main__":
    termtest.main()
