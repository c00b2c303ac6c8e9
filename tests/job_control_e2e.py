"""Programs under an interactive shell, as a user with job control meets
them: Ctrl-Z gives the terminal back (its mode, cursor and colours) and
`fg` takes it again as the program had it, so a game's keys act at once;
Ctrl-\\ (SIGQUIT) restores the terminal like Ctrl-C, then ends the program
as SIGQUIT does; a job killed while stopped, then continued, leaves the
terminal as it was found.  Every case runs under bash and under dash, which
does not repair a terminal left raw.  Signals that come microseconds apart,
in any order, never leave the terminal raw."""
import fcntl
import os
import random
import re
import resource
import select
import shutil
import signal
import sys
import tempfile
import termios
import threading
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


class PtyProgram:
    """A program on a pseudo-terminal whose other end is the test: it types
    to the program, reads away everything the program draws, and reads the
    terminal's modes at any moment, also after the program has ended.  As
    under LAUNCH, a launcher (a child of the test) leads a session with the
    terminal as its own, runs the program in a foreground group of its own,
    so that the program can be stopped, and reports how it ended (-N for
    signal N)."""

    def __init__(self, test, name, ignoring=()):
        path = program(name)
        env = termtest.base_env()
        self.master, slave = os.openpty()
        self.found = termios.tcgetattr(self.master)
        report, ours = os.pipe()
        started, tell = os.pipe()
        self.launcher = os.fork()
        if self.launcher == 0:
            try:
                os.close(self.master)
                os.setsid()
                for fd in range(3):
                    os.dup2(slave, fd)
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGQUIT: no core file
                pid = os.fork()
                if pid == 0:
                    os.setpgid(0, 0)
                    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                    os.tcsetpgrp(0, os.getpgrp())
                    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
                    for sig in ignoring:
                        signal.signal(sig, signal.SIG_IGN)
                    os.execve(path, [path], env)
                os.write(tell, b"%d\n" % pid)
                os.write(ours, b"%d\n" % os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
            finally:
                os._exit(0)
        for fd in (slave, ours, tell):
            os.close(fd)
        self.report = os.fdopen(report, "rb")
        with os.fdopen(started, "rb") as f:
            self.pid = int(f.readline())
        test.addCleanup(self.close)
        self.shown = bytearray()
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read_away, daemon=True)
        self.reader.start()

    def _read_away(self):
        while True:
            try:
                got = os.read(self.master, 65536)
            except OSError:  # the terminal's last user has gone
                return
            if not got:
                return
            with self.lock:
                self.shown += got

    def wait_for(self, text, timeout=termtest.HANG):
        end = time.time() + timeout
        while time.time() < end:
            with self.lock:
                if text.encode() in self.shown:
                    return
            time.sleep(0.002)
        raise AssertionError("%r never appeared" % text)

    def type(self, text):
        os.write(self.master, text.encode())

    def modes(self):
        return termios.tcgetattr(self.master)

    def raw(self):
        return not self.modes()[3] & termios.ICANON

    def answer_until_raw(self, steps):
        """Types each answer once its prompt shows, then waits until the
        program reads raw keys."""
        for text, answer in steps:
            self.wait_for(text)
            self.type(answer)
        end = time.time() + termtest.HANG
        while not self.raw():
            if time.time() > end:
                raise AssertionError("no raw keys after %r" % (steps,))
            time.sleep(0.001)

    def ended(self, timeout):
        """The program's status once it has ended, None while it runs."""
        if not select.select([self.report], [], [], timeout)[0]:
            return None
        return int(self.report.readline())

    def signal(self, sig):
        """Sends SIG, unless the program has already ended."""
        try:
            os.kill(self.pid, sig)
        except ProcessLookupError:
            pass

    def stopped(self):
        try:
            return stopped(self.pid)
        except (FileNotFoundError, ProcessLookupError):  # it has just ended
            return False

    def close(self):
        if self.report.closed:
            return
        try:
            os.kill(self.pid, signal.SIGKILL)
        except OSError:
            pass
        os.waitpid(self.launcher, 0)
        self.reader.join(5)
        os.close(self.master)
        self.report.close()


def in_line_mode(modes):
    """Line mode as a shell needs it: whole lines, echoed, Enter read as a
    line end."""
    return (modes[3] & termios.ICANON and modes[3] & termios.ECHO and
            modes[0] & termios.ICRNL)


def proc_stat(pid):
    """The fields of /proc/PID/stat after the command name."""
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()


def foreground_group(shell):
    """The process group that has the terminal of SHELL's session."""
    return int(proc_stat(shell)[5])


def running(shell, name):
    """True while a process called NAME runs in SHELL's session."""
    for pid in termtest.session_members(int(proc_stat(shell)[3])):
        try:
            with open("/proc/%d/comm" % pid) as f:
                if f.read().strip() == name:
                    return True
        except OSError:
            pass
    return False


def spin(seconds):
    """Waits SECONDS, shorter than a sleep can."""
    until = time.perf_counter() + seconds
    while time.perf_counter() < until:
        pass


# Where a program reads raw keys, and the lines that bring it there.
RAW_POINTS = [("slotline", [("난이도 선택", "7\n")]),
              ("strcompare", [("첫 번째 비교할", "abc\n"), ("두 번째 비교할", "abd\n")])]
ENDING = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT]


class JobControl(unittest.TestCase):
    def setUp(self):
        # Stops, continues and a terminal's modes are POSIX job control;
        # the Windows console has none of them.
        if termtest.windows():
            self.skipTest("POSIX job control")
        # A stop is seen in the threads' states under /proc.
        termtest.require("/proc/self/task")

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

    def test_ending_signals_among_stops_and_continues(self):
        # A program holding raw keys gets an ending signal and a stop or a
        # continue, in either order, 0 to 300 microseconds apart.  Whenever
        # it is stopped its terminal is in line mode (it is then continued,
        # and the ending signal waiting for it ends it); it ends by that
        # signal, and leaves the terminal in the very mode it found.
        rounds = int(os.environ.get("SIGNAL_RACE_ROUNDS", "96"))
        rng = random.Random(29)
        failures = []
        for n in range(rounds):
            name, steps = RAW_POINTS[n % len(RAW_POINTS)]
            ending = ENDING[n // len(RAW_POINTS) % len(ENDING)]
            other = signal.SIGCONT if n // 8 % 2 == 0 else signal.SIGTSTP
            order = [other, ending] if rng.random() < 0.5 else [ending, other]
            gap = rng.uniform(0, 300e-6)
            what = "%s: %s, %.0f us, %s" % (name, order[0].name, gap * 1e6, order[1].name)
            p = PtyProgram(self, name)
            p.answer_until_raw(steps)
            end = time.time() + termtest.HANG
            p.signal(order[0])
            spin(gap)
            p.signal(order[1])
            status = None
            while status is None:
                self.assertLess(time.time(), end, what + ": never ended")
                if p.stopped():
                    if not in_line_mode(p.modes()):
                        failures.append(what + ": stopped with the terminal raw")
                    p.signal(signal.SIGCONT)
                status = p.ended(0.001)
            if status != -ending:
                failures.append("%s: ended with status %d" % (what, status))
            if p.modes() != p.found:
                failures.append(what + ": ended with the terminal not as found")
            p.close()
        self.assertFalse(failures, "%d of %d rounds:\n%s" % (len(failures), rounds,
                                                             "\n".join(failures)))

    def test_a_signal_ignored_from_the_start_stays_ignored(self):
        # As under nohup: SIGHUP passes the game by, SIGTERM still ends it.
        name, steps = RAW_POINTS[0]
        p = PtyProgram(self, name, ignoring=[signal.SIGHUP])
        p.answer_until_raw(steps)
        p.signal(signal.SIGHUP)
        self.assertIsNone(p.ended(0.5))
        self.assertTrue(p.raw())
        p.signal(signal.SIGTERM)
        self.assertEqual(p.ended(termtest.HANG), -signal.SIGTERM)
        self.assertEqual(p.modes(), p.found)

    def test_killed_while_stopped_then_continued(self):
        # dash's `kill %1` sends SIGTERM alone, which waits while the job is
        # stopped; `fg` then continues it, and SIGTERM ends it at once, as
        # the game takes the terminal again.  Round after round, as the two
        # come microseconds apart.  (bash's `kill` continues the job itself.)
        for argv in SHELLS:
            with self.subTest(shell=argv[0]):
                sh = Shell(self, argv)
                t = sh.tmux
                for n in range(12 if argv[0] == "dash" else 2):
                    sh.type_line(program("slotline"))
                    t.wait_for("난이도 선택")
                    sh.type_line("7")
                    wait_pay_line(t, 0)
                    t.send("C-z")
                    t.wait_for("Stopped")
                    sh.run("kill %1")
                    sh.type_line("fg")
                    shell = t.program_pid()
                    end = time.time() + termtest.HANG
                    while running(shell, "slotline") or foreground_group(shell) != shell:
                        self.assertLess(time.time(), end, "slotline never ended")
                        time.sleep(0.01)
                    # Read before anything more is typed: a terminal left
                    # without Enter as a line end would take no command.
                    # (bash's line editor has the terminal at its prompt.)
                    if argv[0] == "dash":
                        self.assertTrue(in_line_mode(t.tty_modes()), "round %d" % n)
                    sh.run("clear")
                sh.assert_given_back()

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
