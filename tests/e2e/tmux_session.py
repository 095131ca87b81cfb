"""A tmux server of our own for terminal tests: run a program in a pane,
type keys into it, read the pane back."""
import os
import subprocess
import tempfile
import time
import uuid


class Tmux:
    def __init__(self, width=80, height=25):
        self.socket = "vistrels-%s" % uuid.uuid4().hex[:12]
        self.width, self.height = width, height
        self.session = None

    def _run(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=check,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def start(self, command, cwd=None, env=None):
        """Starts `command` (a shell command line) in a new session's only pane."""
        self.session = "s"
        environment = " ".join("%s=%s" % item for item in (env or {}).items())
        line = "cd %s && exec env %s %s" % (cwd or ".", environment, command)
        # The options come from a file so that they hold before the program starts.
        self.config = tempfile.NamedTemporaryFile("w", suffix=".conf", delete=False)
        self.config.write("set -g remain-on-exit on\nset -g default-terminal screen-256color\n")
        self.config.close()
        self._run("-f", self.config.name, "new-session", "-d", "-s", self.session, "-x",
                  str(self.width), "-y", str(self.height), "bash --norc --noprofile -c '%s'" % line)

    def pane_tty(self):
        return self._run("display-message", "-p", "-t", self.session, "#{pane_tty}").stdout.strip()

    def keys(self, *keys):
        self._run("send-keys", "-t", self.session, *keys)

    def text(self, *keys):
        self._run("send-keys", "-t", self.session, "-l", *keys)

    def capture(self, escapes=False):
        args = ["capture-pane", "-p", "-t", self.session]
        if escapes:
            args.append("-e")
        return self._run(*args).stdout

    def rows(self):
        return self.capture().split("\n")

    def wait_for(self, text, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            shown = self.capture()
            if text in shown:
                return shown
            time.sleep(0.1)
        raise AssertionError("never saw %r in the pane:\n%s" % (text, self.capture()))

    def pane_dead(self):
        out = self._run("display-message", "-p", "-t", self.session, "#{pane_dead}", check=False)
        return out.stdout.strip() == "1"

    def wait_dead(self, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.pane_dead():
                return True
            time.sleep(0.1)
        return False

    def kill(self):
        self._run("kill-server", check=False)
        if getattr(self, "config", None):
            os.unlink(self.config.name)
