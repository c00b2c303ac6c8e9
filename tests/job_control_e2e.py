"""Programs under an interactive shell, as a user with job control meets
them: Ctrl-Z gives the terminal back (its mode, cursor and colours) and
`fg` takes it again as the program had it, so a game's keys act at once;
Ctrl-\\ (SIGQUIT) restores the terminal like Ctrl-C, then ends the program
as SIGQUIT does.  Every case runs under bash and under dash, which does not
repair a terminal left raw."""
import os
import random
import re
import shutil
import signal
import sys
import tempfile
import time
import unittest

import termtest

SHELLS = [["bash", "--norc", "--noprofile", "-i"], ["dash", "-i"]]
SGR = re.compile(r"\x1b\[[0-9;]*m")
# What tmux writes around text in the normal colours.
PLAIN = {"\x1b[m", "\x1b[0m", "\x1b[39m", "\x1b[49m", "\x1b[39;49m"}


class Shell:
    """An interactive shell in a tmux pane, in a folder of its own."""

    def __init__(self, test, argv):
        if not shutil.which(argv[0]):
            raise unittest.SkipTest("%s is not installed" % argv[0])
        self.test = test
        self.dir = tempfile.TemporaryDirectory(prefix="jobctl-")
        test.addCleanup(self.dir.cleanup)
        self.tmux = termtest.Tmux(argv, env={"PS1": "$ ", "ENV": "", "HISTFILE": "/dev/null"},
                                  cwd=self.dir.name)
        test.addCleanup(self.tmux.close)
        self.commands = 0
        self.tmux.wait_for("$")
        self.run("ulimit -c 0")  # Ctrl-\ would leave a core file otherwise

    def type_line(self, text):
        self.tmux.type(text)
        self.tmux.send("Enter")

    def run(self, command):
        """Runs a shell command and waits until it has finished."""
        self.commands += 1
        done = "done-%d" % self.commands
        self.type_line("%s; echo %s" % (command, done))
        end = time.time() + termtest.HANG
        while time.time() < end:
            # Typed ahead while a program still ran, the command's output
            # may follow the shell's prompt on the same row.
            if any(row.split("$ ")[-1] == done for row in self.tmux.history()):
                return
            time.sleep(0.05)
        self.test.fail("%r never finished:\n%s" % (command, "\n".join(self.tmux.screen())))

    def wait_prompt(self):
        """Waits until the shell shows its prompt again: keys typed while a
        program still runs may go to the program, or be dropped by it."""
        end = time.time() + termtest.HANG
        while time.time() < end:
            rows = [r.rstrip() for r in self.tmux.screen() if r.strip()]
            if rows and rows[-1] == "$":
                return
            time.sleep(0.05)
        self.test.fail("no prompt:\n" + "\n".join(self.tmux.screen()))

    def status(self):
        """The status the shell saw for the last job."""
        self.wait_prompt()
        self.commands += 1
        mark = "st%d=" % self.commands
        self.type_line("echo %s$?" % mark)
        end = time.time() + termtest.HANG
        while time.time() < end:
            for row in self.tmux.history():
                found = re.search(re.escape(mark) + r"(\d+)$", row)
                if found:
                    return int(found.group(1))
            time.sleep(0.05)
        self.test.fail("no status:\n" + "\n".join(self.tmux.screen()))

    def terminal_modes(self):
        """`stty -a` as the shell's next command finds the terminal."""
        path = os.path.join(self.dir.name, "modes-%d" % (self.commands + 1))
        self.run("stty -a > %s" % path)
        with open(path) as f:
            return f.read().split()

    def assert_given_back(self):
        """The terminal as the shell needs it: line mode with echo, cursor
        shown, and the shell's own output in the normal colours."""
        modes = self.terminal_modes()
        self.test.assertIn("icanon", modes)
        self.test.assertIn("echo", modes)
        self.test.assertTrue(self.tmux.cursor()[2], "the cursor is hidden")
        self.run("echo plain-text")
        # tmux writes a colour where it changes, so the colour of a row is
        # the last one written before it, or on it.
        shown = "\n".join(self.tmux.history(colors=True))
        at = shown.rindex("\nplain-text")
        row_end = shown.index("\n", at + 1)
        colours = SGR.findall(shown[:row_end])
        self.test.assertTrue(not colours or colours[-1] in PLAIN,
                             "shell text in colour %r" % (colours[-1:],))


def program(name):
    if not os.path.exists(termtest.program(name)):
        raise unittest.SkipTest("%s is not built" % name)
    return termtest.program(name)


def wait_pay_line(t, stops, timeout=termtest.HANG):
    """Waits until the pay line shows STOPS stopped columns."""
    pattern = re.compile("^" + r"(?: {4}\d)" * stops + r"  > \d" + r"(?: {4}\d)" * (4 - stops) + "  <<$")
    end = time.time() + timeout
    while time.time() < end:
        if any(pattern.match(row) for row in t.screen()):
            return
        time.sleep(0.05)
    raise AssertionError("no pay line with %d stopped:\n%s" % (stops, "\n".join(t.screen())))


def wait_line_mode(t, wanted, timeout=termtest.HANG):
    """Waits until the pane's terminal is in line mode with echo (wanted
    True) or raw and unechoed (False)."""
    end = time.time() + timeout
    while time.time() < end:
        if t.line_mode() == (wanted, wanted):
            return
        time.sleep(0.01)
    raise AssertionError("icanon, echo stayed %r, wanted %r" % (t.line_mode(), wanted))


def start_game(t):
    """Starts slotline's game at level 7 in a pane running slotline."""
    t.wait_for("난이도 선택")
    t.type("7")
    t.send("Enter")
    wait_pay_line(t, 0)


def stop_a_column_then_quit(test, t):
    """One press, no Enter, stops the first column at once; "q" ends the
    game, which leaves the terminal in line mode with echo."""
    t.send("Space")
    wait_pay_line(t, 1, timeout=10)
    t.type("q")
    test.assertEqual(t.wait_exit(), 0)
    test.assertEqual(t.line_mode(), (True, True))


def stopped(pid):
    """True once every thread of PID is stopped."""
    states = []
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/stat" % (pid, task)) as f:
                states.append(f.read().rsplit(")", 1)[1].split()[0])
        except FileNotFoundError:
            pass
    return bool(states) and all(s == "T" for s in states)


def wait_stopped(pid, timeout=termtest.HANG):
    end = time.time() + timeout
    while not stopped(pid):
        if time.time() > end:
            raise AssertionError("the program never stopped")
        time.sleep(0.001)


# Starts a program in a process group of its own, in the terminal's
# foreground, below a parent of another group that only waits for it: the
# program can be stopped (its group is not orphaned), and nothing takes the
# terminal from it while it is stopped, as a shell would.
LAUNCH = r"""
import os, signal, sys
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(sys.argv[2], sys.argv[2:])
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(pid))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
"""


class JobControl(unittest.TestCase):
    def test_ctrl_z_where_no_shell_does_job_control(self):
        # The game is the pane's own command, as under `ssh -t` or
        # `xterm -e`: no shell could continue it, so the kernel drops the
        # stop, and the game plays on with its keys raw and unechoed.
        with termtest.Tmux([program("slotline")]) as t:
            start_game(t)
            t.send("C-z")
            time.sleep(0.5)  # time for Ctrl-Z to be handled
            self.assertEqual(t.line_mode(), (False, False))
            stop_a_column_then_quit(self, t)

    def test_a_second_stop_right_after_a_continue(self):
        # Stopped, continued, and stopped again within a millisecond, as a
        # quick Ctrl-Z after fg: whenever the game is stopped the terminal
        # is in line mode with echo, and raw again once it runs on.
        rounds = int(os.environ.get("JOB_RACE_ROUNDS", "20"))
        with tempfile.TemporaryDirectory(prefix="jobrace-") as scratch:
            pidfile = os.path.join(scratch, "pid")
            with termtest.Tmux([sys.executable, "-c", LAUNCH, pidfile, program("slotline")]) as t:
                start_game(t)
                with open(pidfile) as f:
                    pid = int(f.read())
                rng = random.Random(22)
                for n in range(rounds):
                    os.kill(pid, signal.SIGTSTP)
                    wait_stopped(pid)
                    self.assertEqual(t.line_mode(), (True, True), "round %d, first stop" % n)
                    gap = rng.uniform(0, 0.001)
                    os.kill(pid, signal.SIGCONT)
                    until = time.perf_counter() + gap
                    while time.perf_counter() < until:
                        pass
                    os.kill(pid, signal.SIGTSTP)
                    wait_stopped(pid)
                    self.assertEqual(t.line_mode(), (True, True),
                                     "round %d, stopped %.0f us after a continue" % (n, gap * 1e6))
                    os.kill(pid, signal.SIGCONT)
                    wait_line_mode(t, False, timeout=10)
                wait_pay_line(t, 0)
                stop_a_column_then_quit(self, t)

    def test_ctrl_z_and_fg_in_slotline(self):
        for argv in SHELLS:
            with self.subTest(shell=argv[0]):
                sh = Shell(self, argv)
                t = sh.tmux
                sh.type_line(program("slotline"))
                t.wait_for("난이도 선택")
                sh.type_line("7")
                wait_pay_line(t, 0)
                t.send("C-z")
                t.wait_for("Stopped")
                sh.assert_given_back()
                sh.type_line("fg")
                wait_pay_line(t, 0)
                # One press, no Enter: the first column stops at once.
                t.send("Space")
                wait_pay_line(t, 1)
                t.type("q")
                self.assertEqual(sh.status(), 0)
                sh.assert_given_back()

    def test_ctrl_z_and_fg_at_the_pause_of_strcompare(self):
        for argv in SHELLS:
            with self.subTest(shell=argv[0]):
                sh = Shell(self, argv)
                t = sh.tmux
                sh.type_line(program("strcompare"))
                t.wait_for("첫 번째 비교할 문자열 입력")
                sh.type_line("abc")
                t.wait_for("두 번째 비교할 문자열 입력")
                sh.type_line("abd")
                t.wait_for("계속하려면")
                t.send("C-z")
                t.wait_for("Stopped")
                sh.assert_given_back()
                sh.type_line("fg")
                t.wait_for("strcompare")  # the shell names the job it resumes
                # One key, no Enter, ends the pause.
                t.type("x")
                self.assertEqual(sh.status(), 0)
                sh.assert_given_back()

    def test_ctrl_backslash_restores_then_quits(self):
        cases = [
            # program, what to wait for, keys that bring it there
            ("cowfriend", "사용할 이름을 적어봐", None),
            ("slotline", None, "7"),
        ]
        for argv in SHELLS:
            for name, text, answer in cases:
                with self.subTest(shell=argv[0], program=name):
                    sh = Shell(self, argv)
                    t = sh.tmux
                    sh.type_line(program(name))
                    if answer:
                        t.wait_for("난이도 선택")
                        sh.type_line(answer)
                        wait_pay_line(t, 0)
                    else:
                        t.wait_for(text)
                    t.send("C-\\")
                    self.assertEqual(sh.status(), 128 + 3)
                    sh.assert_given_back()


if __name__ == "__main__":
    termtest.main()
