"""The tests' one tmux: a server of its own on a socket in a private directory,
a program in its only pane, keys typed into it and the pane read back. kill()
ends the server and removes the socket; servers a test forgets go at exit."""
import atexit
import os
import shlex
import shutil
import subprocess
import tempfile
import time

from waits import WAIT

_LIVE = set()


class Tmux:
    def __init__(self, width=80, height=25):
        self.width, self.height = width, height
        self.workdir = tempfile.mkdtemp(prefix="vistrels-tmux-")
        self.config = os.path.join(self.workdir, "tmux.conf")
        # The options come from a file so that they hold before the program starts.
        with open(self.config, "w") as f:
            f.write("set -g remain-on-exit on\nset -g default-terminal screen-256color\n")
        self.servers = 0
        self._new_socket()
        self.session = "s"
        _LIVE.add(self)

    def _new_socket(self):
        self.servers += 1
        self.socket = os.path.join(self.workdir, "socket%d" % self.servers)

    def _run(self, *args, check=True):
        return subprocess.run(["tmux", "-S", self.socket, "-f", self.config, *args], check=check,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=60)

    def start(self, command, cwd=None, env=None):
        """Starts `command` (a shell command line) in a new session's only pane."""
        environment = " ".join(shlex.quote("%s=%s" % item) for item in (env or {}).items())
        line = "cd %s && exec env %s %s" % (shlex.quote(cwd or "."), environment, command)
        self._run("new-session", "-d", "-s", self.session, "-x", str(self.width), "-y",
                  str(self.height), "bash --norc --noprofile -c %s" % shlex.quote(line))

    def pane_tty(self):
        return self.format("#{pane_tty}")

    def format(self, text):
        """A tmux format (#{...}) of the pane."""
        return self._run("display-message", "-p", "-t", self.session, text).stdout.strip()

    def pipe_to(self, path):
        """Appends what the pane's program writes to its terminal to the file."""
        self._run("pipe-pane", "-t", self.session, "cat >> %s" % shlex.quote(path))

    def keys(self, *keys):
        """Presses named keys (Enter, F10, C-]...), one at a time."""
        for key in keys:
            self._run("send-keys", "-t", self.session, key)

    def text(self, *texts):
        self._run("send-keys", "-t", self.session, "-l", *texts)

    def capture(self, escapes=False):
        args = ["capture-pane", "-p", "-t", self.session]
        if escapes:
            args.append("-e")
        return self._run(*args).stdout

    def shown(self):
        """The pane's text for a report, or why there is none."""
        out = self._run("capture-pane", "-p", "-t", self.session, check=False)
        return out.stdout.rstrip() if out.returncode == 0 else "(no pane: %s)" % out.stderr.strip()

    def rows(self):
        return self.capture().split("\n")

    def wait_for(self, text, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shown = self.capture()
            if text in shown:
                return shown
            time.sleep(0.1)
        raise AssertionError("never saw %r in the pane:\n%s" % (text, self.capture()))

    def wait_row(self, row, text, timeout=WAIT):
        """Waits for text on a row of the pane, rows counted from 1."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if text in self.rows()[row - 1]:
                return
            time.sleep(0.1)
        raise AssertionError("row %d never showed %r:\n%s" % (row, text, self.capture()))

    def pane_dead(self):
        out = self._run("display-message", "-p", "-t", self.session, "#{pane_dead}", check=False)
        return out.stdout.strip() == "1"

    def wait_dead(self, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.pane_dead():
                return True
            time.sleep(0.1)
        return False

    def renew(self):
        """Kills the server and moves to a socket of a new name, so that the
        next session never reaches a server that is still going away."""
        self._kill_server()
        self._new_socket()

    def _kill_server(self):
        if os.path.exists(self.socket):
            self._run("kill-server", check=False)
            try:
                os.unlink(self.socket)
            except FileNotFoundError:
                pass

    def kill(self):
        """Ends the server and removes its socket and files; twice is harmless."""
        if self in _LIVE:
            self._kill_server()
            shutil.rmtree(self.workdir, ignore_errors=True)
            _LIVE.discard(self)


@atexit.register
def _kill_forgotten_servers():
    for tmux in list(_LIVE):
        tmux.kill()
