"""Shared pieces of the platform end-to-end tests: finding the drivers,
waiting on files without hanging, and a private tmux server."""
import os
import subprocess
import tempfile
import time
import uuid

BINARY_DIR = os.environ.get("VISTRELS_BINARY_DIR", os.getcwd())
DRIVERS = os.path.join(BINARY_DIR, "platform_drivers")


def driver(name):
    path = os.path.join(DRIVERS, name)
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"{path} is not built (make {name})")
    return path


def wait_for(predicate, timeout=5.0, step=0.02):
    """Polls predicate until it is true; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def notes(path):
    return read_text(path).splitlines()


def wait_for_note(path, prefix, timeout=5.0):
    """The first note starting with prefix, waiting for it up to timeout."""
    found = wait_for(lambda: [n for n in notes(path) if n.startswith(prefix)], timeout)
    if not found:
        raise AssertionError(f"no note {prefix!r} in {notes(path)}")
    return found[0]


class Tmux:
    """A tmux server on a private socket, 80 x 25, killed by close()."""

    def __init__(self):
        self.socket = "vistrels-" + uuid.uuid4().hex[:12]
        self.workdir = tempfile.mkdtemp(prefix="vistrels-tmux-")

    def run(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              capture_output=True, text=True, timeout=10, check=check)

    def start(self, command, env=None):
        variables = {"LANG": "C.UTF-8", "TERM": "screen-256color", **(env or {})}
        settings = [arg for name, value in variables.items() for arg in ("-e", f"{name}={value}")]
        self.run("new-session", "-d", "-x", "80", "-y", "25", *settings, command)
        self.run("set-option", "-g", "remain-on-exit", "on")

    def keys(self, *keys):
        for key in keys:
            self.run("send-keys", key)

    def capture(self):
        return self.run("capture-pane", "-e", "-p").stdout

    def format(self, text):
        return self.run("display-message", "-p", text).stdout.strip()

    def close(self):
        self.run("kill-server", check=False)

    def renew(self):
        """Kills the server and moves to a socket of a new name, so that the
        next session never reaches a server that is still going away."""
        self.close()
        self.socket = "vistrels-" + uuid.uuid4().hex[:12]
