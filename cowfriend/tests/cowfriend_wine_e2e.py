"""cowfriend's pictures in a Windows console, cell by cell against the Linux
build's.

The same game is played by both builds side by side, each in a tmux
terminal of 100 by 32 cells: the Windows build under wine, the Linux build
(LINUX_BIN_DIR) natively on a UTF-8 terminal.  Wine's console, like
Windows Terminal, draws symbols such as ω one cell wide, where a console
of code page 949 draws them two: the Windows console measures this at the
start and pads them, so every picture must land on the same cells as on
Linux.  Five games reach the five endings; the first also catches the
cow's dance.  Rows 0 to 27 (the header and the picture) are compared; the
talk row only by its start, for wine wraps long Hangul rows by its own
count.
"""
import concurrent.futures
import os
import time
import unittest
import unicodedata

import termtest

LINUX_BIN_DIR = os.environ.get("LINUX_BIN_DIR")
START = 60  # wine starts slowly inside a fresh terminal
SPEED = 10  # the story's waits, sped up
NAME = "철수"
PAUSE_LINE = "계속하려면 아무 키나 누르십시오 . . ."
# The options line of each question, as the narrator shows it.
QUESTIONS = (
    "Sys:1. 뜨아에 얼음3개추가  2. 연유라떼에 연유 많이  3. 바닐라라떼에 샷추가",
    "Sys:1. 어벤져스: 엔드게임  2. 베놈  3. 스파이더맨: 뉴 유니버스",
    "Sys:1. 매운 쭈꾸미  2. 연어육회 무한리필  3. 대왕돈까스",
    "Sys:1. ㅇㅇ 너무 늦었다! 잘가~  2. 헐 나 근데",
)
# Answers and the final affinity they give; one game per ending.
GAMES = (
    ("3312", 62),   # scene 6
    ("3311", 52),   # scene 7
    ("3222", 27),   # scene 8
    ("2213", -3),   # scene 9
    ("2133", -63),  # scene 10
)
PICTURE_ROWS = range(0, 28)


def cells(row):
    """ROW as the terminal's cells: a wide character fills two."""
    out = []
    for ch in row:
        out.append(ch)
        if unicodedata.east_asian_width(ch) in "WF":
            out.append("")
    return out


def first_difference(a, b):
    ca, cb = cells(a), cells(b)
    for i in range(max(len(ca), len(cb))):
        x = ca[i] if i < len(ca) else " "
        y = cb[i] if i < len(cb) else " "
        if x != y:
            return i, x, y
    return None


class Game:
    """One build playing one game in a terminal; records the screens."""

    def __init__(self, command, windows):
        self.command = command
        self.windows = windows

    def wait_row(self, t, row, start, timeout=termtest.HANG):
        end = time.time() + timeout
        while time.time() < end:
            screen = t.screen()
            if screen[row].startswith(start):
                return t.settled(timeout=5)
            time.sleep(0.05)
        raise AssertionError("%r never came on row %d:\n%s" % (start, row, "\n".join(t.screen())))

    def prompt(self, t, after, timeout=termtest.HANG):
        """The screen once the ">>" prompt stands below talk row START."""
        end = time.time() + timeout
        while time.time() < end:
            screen = t.screen()
            if screen[28].startswith(after) and ">>" in screen[29:]:
                return t.settled(timeout=5)
            time.sleep(0.05)
        raise AssertionError("no prompt after %r:\n%s" % (after, "\n".join(t.screen())))

    def play(self, answers, speed, dance):
        screens = {}
        command = termtest.faketime_prefix(speed) + self.command
        with termtest.Tmux(command, cols=100, rows=32, emulator_ok=True) as t:
            self.prompt(t, "Sys:사용할 이름을 적어봐", timeout=START + termtest.HANG)
            t.type(NAME)
            t.send("Enter")
            self.prompt(t, "Sys:이름이 %s 맞아? (y/n)" % NAME)
            t.type("y")
            t.send("Enter")
            if dance:
                screens["dance"] = self.wait_row(t, 28, "소:안녕? 난 소야!")
            for number, (answer, options) in enumerate(zip(answers, QUESTIONS), 1):
                screens["question %d" % number] = self.prompt(t, options)
                t.type(answer)
                t.send("Enter")
            if self.windows:
                # Its console is its own: the last screen stays until a key.
                screens["ending"] = self.wait_row(t, 29, PAUSE_LINE)
                t.send("Space")
            screen_at_end = t.wait_exit()
            if not self.windows:
                screens["ending"] = t.screen()
            screens["status"] = screen_at_end
        return screens


@unittest.skipUnless(termtest.windows(), "a test of the Windows build")
class PicturesLikeLinux(unittest.TestCase):
    def setUp(self):
        if not LINUX_BIN_DIR:
            self.skipTest("LINUX_BIN_DIR names no Linux build to compare with")
        self.linux = os.path.join(LINUX_BIN_DIR, "cowfriend")
        self.assertTrue(os.access(self.linux, os.X_OK), "no Linux build at " + self.linux)

    def test_every_picture_lands_on_the_linux_cells(self):
        windows = Game(termtest.command(termtest.program("cowfriend")), windows=True)
        linux = Game([self.linux], windows=False)
        for number, (answers, final) in enumerate(GAMES):
            # The dance goes by on its own: the first game runs slower to
            # catch it.
            speed = 2 if number == 0 else SPEED
            with self.subTest(answers=answers), \
                    concurrent.futures.ThreadPoolExecutor(2) as pool:
                on_windows = pool.submit(windows.play, answers, speed, number == 0)
                on_linux = pool.submit(linux.play, answers, speed, number == 0)
                win, lin = on_windows.result(), on_linux.result()
                self.assertEqual(win.pop("status"), 0)
                self.assertEqual(lin.pop("status"), 0)
                self.assertEqual(win["ending"][28], "Sys:게임끝! 최종 친밀도 = %d" % final)
                self.assertEqual(lin["ending"][28], win["ending"][28])
                for label, screen in win.items():
                    self.assert_same_cells(label, screen, lin[label])

    def assert_same_cells(self, label, windows, linux):
        # Not two empty screens: a picture is there.
        self.assertTrue(any(linux[r].strip() for r in range(1, 28)), label)
        for row in PICTURE_ROWS:
            diff = first_difference(windows[row], linux[row])
            if diff:
                self.fail("%s, row %d, cell %d: %r on Windows, %r on Linux\n%s\n%s" % (
                    label, row, diff[0], diff[1], diff[2], windows[row], linux[row]))
        self.assertEqual(windows[28][:4], linux[28][:4], label)


if __name__ == "__main__":
    termtest.main()
