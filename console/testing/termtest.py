"""Shared helpers for the end-to-end tests.

run()    starts a built program on pipes (scripted input, UTF-8 locale) and
         returns its status and output.
Tmux     starts a program in a real pseudo-terminal inside tmux and reads the
         screen back, so tests see what a user would see.

Nothing outlives a test: a Tmux removes its directory and ends whatever is
still running in its terminal when it closes.  Timeouts only catch a
program that hangs; they leave room for a sanitizer build on two busy cores.

The build says what it made (CMake passes these):
TARGET_SYSTEM    the system the programs are for: "Windows" for the MinGW
                 build, which the same scripts test apart from the tests of a
                 POSIX terminal, and where a few expectations differ;
                 "Linux" otherwise, cross-built for another processor too;
RUN_WITH         the emulator a cross build's programs run through, if any
                 (wine for Windows; none where the kernel starts another
                 processor's programs through qemu-user itself, binfmt);
EXE_SUFFIX       the programs' suffix (".exe");
TARGET_QEMU      set when the programs are another processor's, run by
                 qemu-user: a preloaded library is then set for the program
                 alone (qemu's own loader would refuse it);
TARGET_BIG_ENDIAN  set for a big-endian processor, whose locale files are
                 big-endian too;
FAKETIME_LIB     libfaketime built for the programs' processor, or "none:
                 REASON" where it cannot fake their clock (64-bit time on a
                 32-bit processor, with a libfaketime older than that).
"""
import glob
import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import sysconfig
import tempfile
import termios
import time
import unittest

BIN_DIR = os.environ.get("BIN_DIR", os.path.join(os.getcwd(), "bin"))
EXE_SUFFIX = os.environ.get("EXE_SUFFIX", "")
EMULATOR = os.environ.get("RUN_WITH", "").split()
WINDOWS = os.environ.get("TARGET_SYSTEM") == "Windows"
QEMU = bool(os.environ.get("TARGET_QEMU"))
# How a program that crashed under wine shows: it does not die by a signal,
# and its status may even be 0.
EMULATOR_CRASH = "wine: Unhandled"
# localedef writes the locale files in the byte order of the processor the
# programs run on.
LOCALEDEF = ["localedef"] + (["--big-endian"] if os.environ.get("TARGET_BIG_ENDIAN") else [])

UTF8_ENV = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "xterm-256color"}

# How long a program may take before a test calls it hung.
HANG = 120


def program(name):
    return os.path.join(BIN_DIR, name + EXE_SUFFIX)


PROGRAMS_FILE = os.environ.get("PROGRAMS_FILE",
                               os.path.join(BIN_DIR, os.pardir, "programs.json"))


def programs():
    """The programs of this build, in the order of their table
    (cmake/programs.cmake), as the build lists them in its programs.json:
    each a dict of its row (name, folder, sources, section, start_menu,
    summary), with "checks": what the checks over every program need to
    know of it (how it ends normally, where a signal may meet it, ...),
    from tests/program_checks.json in its folder, {} when that says
    nothing."""
    with open(PROGRAMS_FILE, encoding="utf-8") as f:
        listed = json.load(f)
    folders = {}
    for p in listed:
        folder = p["folder"]
        if folder not in folders:
            path = os.path.join(folder, "tests", "program_checks.json")
            folders[folder] = {}
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    folders[folder] = json.load(f)
        p["checks"] = folders[folder].get(p["name"], {})
    return listed


def program_names():
    return [p["name"] for p in programs()]


def require_built(name):
    """Fails, never skips, when a program the table lists is not built: a
    check over every program must not pass by leaving one out."""
    if not os.path.exists(program(name)):
        raise AssertionError("%s is listed in the table of programs but not built (%s)"
                             % (name, program(name)))


def command(path, *args):
    """The command line that runs the built program at PATH with ARGS,
    through the emulator in a cross build."""
    return EMULATOR + [path] + list(args)


def emulated():
    """True when the programs run through an emulator (RUN_WITH)."""
    return bool(EMULATOR)


def windows():
    """True for the Windows programs (run under wine)."""
    return WINDOWS


def require(*needs):
    """Skips the test, naming what is missing, unless this system has every
    one of NEEDS: a path (/proc, /dev/full) or a program (localedef,
    setpriv, unshare).  The tests that lean on Linux name what they use."""
    for need in needs:
        found = os.path.exists(need) if need.startswith("/") else shutil.which(need)
        if not found:
            raise unittest.SkipTest("needs %s, which this system lacks" % need)


def feed(data):
    """Scripted input as the tests send it: with FEED_CRLF set, every line
    ends in CR LF, as typed on Windows, and must be read as before."""
    if os.environ.get("FEED_CRLF"):
        return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    return data


def base_env(extra=None):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("LC_") and k not in ("LANG", "NO_COLOR")}
    env.update(UTF8_ENV)
    if extra:
        env.update(extra)
    return env


def faketime_lib():
    """The libfaketime library for the programs' processor (for wine's, this
    machine's own), or None when it is not installed."""
    lib = os.environ.get("FAKETIME_LIB")
    if lib:
        # "none: REASON" when the build knows the library cannot reach the
        # programs' clock.
        return lib if os.path.exists(lib) else None
    arch = sysconfig.get_config_var("MULTIARCH") or ""
    for lib in ("/usr/lib/%s/faketime/libfaketime.so.1" % arch,
                "/usr/lib/faketime/libfaketime.so.1"):
        if os.path.exists(lib):
            return lib
    return None


def faketime_env(speed=None, frozen=None):
    """Variables that run a program on a fake clock: sped up SPEED times,
    or stopped at FROZEN ("2024-02-29 23:59:40").  Empty without
    libfaketime.  The library is preloaded into the program itself, not
    started through the faketime wrapper, so there is one process: a
    signal or a timeout reaches the program, and nothing is left behind."""
    lib = faketime_lib()
    if not lib or not (speed or frozen):
        return {}
    # A sanitizer build refuses a library loaded before its runtime unless
    # told that is fine.  Its leak check at the end stops every thread in a
    # way libfaketime disturbs: now and then the program aborts there
    # ("The futex facility returned an unexpected error code"), so on a
    # fake clock the leaks are left to the runs on the real one.
    asan = os.environ.get("ASAN_OPTIONS", "")
    asan = (asan + ":" if asan else "") + "verify_asan_link_order=0:detect_leaks=0"
    # The programs pace themselves on the monotonic clock, which libfaketime
    # leaves alone on some processors (ARM) unless told.
    env = {"FAKETIME": frozen or "+0 x%s" % speed, "FAKETIME_DONT_FAKE_MONOTONIC": "0",
           "ASAN_OPTIONS": asan}
    env.update(preload_env(lib))
    return env


def preload_env(lib):
    """The variable that preloads LIB into the program: under qemu-user set
    for the program alone (qemu's own loader, this machine's, would refuse
    another processor's library)."""
    return {"QEMU_SET_ENV": "LD_PRELOAD=" + lib} if QEMU else {"LD_PRELOAD": lib}


def faketime_prefix(speed=None, frozen=None):
    """The faketime_env() variables as an `env` command prefix, or []."""
    extra = faketime_env(speed, frozen)
    return ["env"] + ["%s=%s" % kv for kv in sorted(extra.items())] if extra else []


class Result:
    def __init__(self, status, out, err):
        self.status = status
        self.out_bytes = out
        self.out = out.decode("utf-8", errors="replace")
        self.err = err.decode("utf-8", errors="replace")

    def __repr__(self):
        return "Result(status=%r, out=%r, err=%r)" % (self.status, self.out[-2000:], self.err[-2000:])


def run(name, stdin="", env=None, timeout=HANG, cwd=None, speed=None, frozen=None, args=()):
    """Runs bin/NAME with stdin (str is encoded as UTF-8) on pipes."""
    data = feed(stdin.encode("utf-8") if isinstance(stdin, str) else stdin)
    extra = dict(env or {})
    extra.update(faketime_env(speed, frozen))
    p = subprocess.run(command(program(name), *args), input=data, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, env=base_env(extra), timeout=timeout, cwd=cwd)
    result = Result(p.returncode, p.stdout, p.stderr)
    check_not_crashed(name, result)
    return result


def check_not_crashed(name, result):
    """Fails when the emulator reports that the program crashed."""
    if WINDOWS and EMULATOR_CRASH in result.err:
        raise AssertionError("%s crashed: %s" % (name, result.err[-3000:]))


class Tmux:
    """A program running in a tmux pane of a fixed size on its own server."""

    def __init__(self, command, cols=100, rows=32, env=None, cwd=None, emulator_ok=False):
        if not shutil.which("tmux"):
            raise unittest.SkipTest("tmux is not installed")
        # The terminal tests read a POSIX terminal's modes and sequences;
        # for the Windows programs only the tests written for them run.
        if WINDOWS and not emulator_ok:
            raise unittest.SkipTest("a POSIX terminal test")
        self.dir = tempfile.mkdtemp(prefix="termtest-")
        self.sock = os.path.join(self.dir, "sock")
        self.marker = os.path.join(self.dir, "status")
        self.pidfile = self.marker + ".pid"
        self.shellpid = os.path.join(self.dir, "shell.pid")
        self.env = base_env(env)
        try:
            self._start(command, cols, rows, env, cwd)
        except BaseException:
            self.close()
            raise

    def _start(self, command, cols, rows, env, cwd):
        shell_env = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in sorted((env or {}).items()))
        if isinstance(command, (list, tuple)):
            command = " ".join(shlex.quote(c) for c in command)
        # Options from a file, so the pane has its full size before the
        # program starts, and stays when its last process ends.
        conf = os.path.join(self.dir, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g status off\nset -g remain-on-exit on\n")
        q = shlex.quote
        # The shell around the program survives the signals a test sends,
        # then records the terminal's mode and the program's status.  The
        # status also goes to the pane's title: tmux handles the terminal's
        # output in order, so once the title shows it, everything the
        # program wrote is on the screen.  The shell then stays, keeping the
        # pane alive with its cursor as the program left it, until the
        # terminal goes away; it never outlives a terminal already gone.
        script = ("echo $$ > %(shellpid)s; trap : INT TERM HUP; "
                  "%(env)s sh -c 'echo $$ > %(pidfile)s; exec \"$@\"' sh %(command)s; "
                  "st=$?; trap - INT TERM HUP; "
                  "stty -a > %(stty)s.tmp 2>/dev/null && mv %(stty)s.tmp %(stty)s; "
                  "printf '\\033]2;termtest-exit-%%d\\007' $st; "
                  "echo $st > %(marker)s.tmp; mv %(marker)s.tmp %(marker)s; "
                  "stty size >/dev/null 2>&1 && exec sleep 600") % {
            "shellpid": q(self.shellpid), "env": "env " + shell_env if shell_env else "",
            "pidfile": q(self.pidfile), "command": command,
            "stty": q(self.marker + ".stty"), "marker": q(self.marker)}
        self._tmux("-f", conf, "new-session", "-d", "-x", str(cols), "-y", str(rows),
                   "-c", cwd or os.getcwd(), "sh", "-c", script)
        # Should this test be killed (a timeout, a crash) before it closes
        # the terminal, a watcher of its own closes it.
        self.watcher = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--watch", str(os.getpid()),
             self.sock, self.shellpid, self.dir],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)

    def _tmux(self, *args, check=True):
        p = subprocess.run(["tmux", "-S", self.sock] + list(args), env=self.env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if check and p.returncode != 0:
            raise RuntimeError("tmux %s failed: %s" % (args, p.stderr.decode()))
        return p.stdout.decode("utf-8", errors="replace")

    def send(self, *keys):
        """tmux send-keys: names such as 'Enter', 'Space', 'C-c' work."""
        self._tmux("send-keys", "-t", "0", *keys)

    def type(self, text):
        self._tmux("send-keys", "-t", "0", "-l", text)

    def screen(self, colors=False):
        args = ["capture-pane", "-p", "-t", "0"]
        if colors:
            args.append("-e")
        return self._tmux(*args).split("\n")

    def history(self, colors=False):
        """The pane with everything that scrolled off the top."""
        args = ["capture-pane", "-p", "-t", "0", "-S", "-"]
        if colors:
            args.append("-e")
        return self._tmux(*args).split("\n")

    def settled(self, colors=False, timeout=HANG):
        """The screen once it has stopped changing for a moment, so a
        screen that is still being drawn is not read half done."""
        end = time.time() + timeout
        last = self.screen(colors)
        while time.time() < end:
            time.sleep(0.2)
            now = self.screen(colors)
            if now == last:
                return now
            last = now
        return last

    def wait_for(self, text, timeout=HANG, colors=False):
        """The screen once TEXT is on it and the drawing has settled."""
        end = time.time() + timeout
        while time.time() < end:
            if any(text in row for row in self.screen(colors)):
                scr = self.settled(colors, timeout=5)
                if any(text in row for row in scr):
                    return scr
            time.sleep(0.05)
        raise AssertionError("%r never appeared; screen:\n%s" % (text, "\n".join(self.screen())))

    def exited(self):
        return os.path.exists(self.marker)

    def wait_exit(self, timeout=HANG):
        """Waits until the program ended and all it wrote is on the screen;
        returns its exit status."""
        end = time.time() + timeout
        while time.time() < end:
            title = self._tmux("display-message", "-p", "-t", "0", "#{pane_title}")
            ended = re.match(r"termtest-exit-(\d+)", title)
            if ended:
                return int(ended.group(1))
            time.sleep(0.05)
        raise AssertionError("program did not end; screen:\n%s" % "\n".join(self.screen()))

    def stty_after_exit(self):
        """`stty -a` of the pane's terminal, taken after the program ended."""
        self.wait_exit()
        path = self.marker + ".stty"
        if not os.path.exists(path):
            raise AssertionError("no stty output")
        with open(path) as f:
            return f.read()

    def tty_modes(self):
        """termios.tcgetattr() of the pane's terminal now, read from its tty
        while the program runs or is stopped."""
        tty = self._tmux("display-message", "-p", "-t", "0", "#{pane_tty}").strip()
        fd = os.open(tty, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            return termios.tcgetattr(fd)
        finally:
            os.close(fd)

    def line_mode(self):
        """(icanon, echo) of the pane's terminal now."""
        lflag = self.tty_modes()[3]
        return bool(lflag & termios.ICANON), bool(lflag & termios.ECHO)

    def title(self):
        """The pane's title, as the program's output may have set it."""
        return self._tmux("display-message", "-p", "-t", "0", "#{pane_title}")

    def cursor(self):
        """(x, y, visible) of the pane's cursor."""
        out = self._tmux("display-message", "-p", "-t", "0",
                         "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(out[0]), int(out[1]), out[2] == "1"

    def program_pid(self):
        end = time.time() + HANG
        while time.time() < end and not os.path.exists(self.pidfile):
            time.sleep(0.05)
        with open(self.pidfile) as f:
            return int(f.read().strip())

    def kill(self, sig):
        """Sends a signal to the program itself."""
        os.kill(self.program_pid(), sig)

    def close(self):
        """Ends the terminal and everything still running in it, and
        removes the directory."""
        watcher = getattr(self, "watcher", None)
        if watcher:
            watcher.kill()
            watcher.wait()
        close_terminal(self.sock, self.shellpid, self.dir)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def session_members(sid):
    """Live processes of session SID (the pane's shell leads it)."""
    found = []
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            with open(stat) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] != "Z" and int(fields[3]) == sid:
            found.append(int(stat.split("/")[2]))
    return found


def end_session(sid, grace=10):
    """Gives what still runs in the closed terminal GRACE seconds to end by
    itself (the hangup ends it), then kills it."""
    end = time.time() + grace
    while time.time() < end and session_members(sid):
        time.sleep(0.05)
    for pid in session_members(sid):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


def close_terminal(sock, shellpid, directory):
    if os.path.exists(sock):
        subprocess.run(["tmux", "-S", sock, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with open(shellpid) as f:
            end_session(int(f.read().strip()))
    except (OSError, ValueError):
        pass
    shutil.rmtree(directory, ignore_errors=True)


def watch(test_pid, sock, shellpid, directory):
    """Closes a test's terminal once the test process is gone."""
    while True:
        try:
            os.kill(test_pid, 0)
        except ProcessLookupError:
            break
        time.sleep(1)
    close_terminal(sock, shellpid, directory)


def shlex_quote(s):
    return shlex.quote(s)


def main():
    unittest.main(verbosity=2)


if __name__ == "__main__" and sys.argv[1:2] == ["--watch"]:
    watch(int(sys.argv[2]), *sys.argv[3:6])
