"""Shared helpers for the end-to-end tests.

run()    starts a built program on pipes (scripted input, UTF-8 locale) and
         returns its status and output.
Tmux     starts a program in a real pseudo-terminal inside tmux and reads the
         screen back, so tests see what a user would see.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

BIN_DIR = os.environ.get("BIN_DIR", os.path.join(os.getcwd(), "bin"))

UTF8_ENV = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "xterm-256color"}


def program(name):
    return os.path.join(BIN_DIR, name)


def base_env(extra=None):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("LC_") and k not in ("LANG", "NO_COLOR")}
    env.update(UTF8_ENV)
    if extra:
        env.update(extra)
    return env


def faketime_prefix(speed=None):
    """['faketime', '-f', '+0 xN'] when faketime is installed, else []."""
    if speed and shutil.which("faketime"):
        return ["faketime", "-f", "+0 x%d" % speed]
    return []


class Result:
    def __init__(self, status, out, err):
        self.status = status
        self.out_bytes = out
        self.out = out.decode("utf-8", errors="replace")
        self.err = err.decode("utf-8", errors="replace")

    def __repr__(self):
        return "Result(status=%r, out=%r, err=%r)" % (self.status, self.out[-2000:], self.err[-2000:])


def run(name, stdin="", env=None, timeout=20, cwd=None, speed=None, args=()):
    """Runs bin/NAME with stdin (str is encoded as UTF-8) on pipes."""
    data = stdin.encode("utf-8") if isinstance(stdin, str) else stdin
    cmd = faketime_prefix(speed) + [program(name)] + list(args)
    p = subprocess.run(cmd, input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       env=base_env(env), timeout=timeout, cwd=cwd)
    return Result(p.returncode, p.stdout, p.stderr)


class Tmux:
    """A program running in a tmux pane of a fixed size on its own server."""

    def __init__(self, command, cols=100, rows=32, env=None, cwd=None):
        if not shutil.which("tmux"):
            raise unittest.SkipTest("tmux is not installed")
        self.sock = os.path.join(tempfile.mkdtemp(prefix="tt"), "sock")
        self.env = base_env(env)
        shell_env = " ".join("%s=%s" % (k, shlex_quote(v)) for k, v in sorted((env or {}).items()))
        if isinstance(command, (list, tuple)):
            command = " ".join(shlex_quote(c) for c in command)
        # The pane shows the program; when it ends, the pane stays so the
        # final screen and the terminal mode can still be read.
        self.marker = os.path.join(os.path.dirname(self.sock), "status")
        self.pidfile = self.marker + ".pid"
        # The shell around the program survives the signals a test sends,
        # records the program's status and the terminal's mode afterwards.
        script = ("trap : INT TERM HUP; %s sh -c 'echo $$ > %s; exec \"$@\"' sh %s; "
                  "echo $? > %s; stty -a > %s.stty; trap - INT TERM HUP; exec sleep 600") % (
            "env " + shell_env if shell_env else "", self.pidfile, command,
            self.marker, self.marker)
        self._tmux("-f", "/dev/null", "new-session", "-d", "-x", str(cols), "-y", str(rows),
                   "-c", cwd or os.getcwd(), "sh", "-c", script)
        self._tmux("set-option", "-g", "status", "off")
        self._tmux("set-option", "-g", "remain-on-exit", "on")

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

    def history(self):
        """The pane with everything that scrolled off the top."""
        return self._tmux("capture-pane", "-p", "-t", "0", "-S", "-").split("\n")

    def wait_for(self, text, timeout=10, colors=False):
        end = time.time() + timeout
        while time.time() < end:
            scr = self.screen(colors)
            if any(text in row for row in scr):
                return scr
            time.sleep(0.05)
        raise AssertionError("%r never appeared; screen:\n%s" % (text, "\n".join(self.screen())))

    def wait_exit(self, timeout=10):
        """Waits until the program ended; returns its exit status."""
        end = time.time() + timeout
        while time.time() < end:
            if os.path.exists(self.marker):
                with open(self.marker) as f:
                    data = f.read().strip()
                if data:
                    return int(data)
            time.sleep(0.05)
        raise AssertionError("program did not end; screen:\n%s" % "\n".join(self.screen()))

    def stty_after_exit(self):
        """`stty -a` of the pane's terminal, taken after the program ended."""
        path = self.marker + ".stty"
        end = time.time() + 5
        while time.time() < end:
            if os.path.exists(path) and os.path.getsize(path) > 0:
                time.sleep(0.05)
                with open(path) as f:
                    return f.read()
            time.sleep(0.05)
        raise AssertionError("no stty output")

    def cursor(self):
        """(x, y, visible) of the pane's cursor."""
        out = self._tmux("display-message", "-p", "-t", "0",
                         "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(out[0]), int(out[1]), out[2] == "1"

    def kill(self, sig):
        """Sends a signal to the program itself."""
        import signal as _signal
        end = time.time() + 5
        while time.time() < end and not os.path.exists(self.pidfile):
            time.sleep(0.05)
        with open(self.pidfile) as f:
            os.kill(int(f.read().strip()), sig)

    def close(self):
        self._tmux("kill-server", check=False)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def shlex_quote(s):
    import shlex
    return shlex.quote(s)


def main():
    unittest.main(verbosity=2)
