"""System calls per second of a door left waiting at the menu, a remote call
(FOSSIL, caller on a pty) and a LOCAL call (the sysop's terminal in tmux),
counted by strace attached for a while, beside the one wakeup a second the
watchdogs need (the status line, the time limits).
Run after a build: /usr/bin/python3 bench/idle_syscalls.py"""
import os
import signal
import subprocess
import sys
import tempfile
import time

from whole_call import CLUES, CallerSession, GameDirectory

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
from session import VISTRELS  # noqa: E402
from tmux_session import Tmux  # noqa: E402

SECONDS = 10.0


def syscalls_of(pid):
    """System calls of the process over SECONDS, and how many were waits (poll)."""
    log = tempfile.mktemp(prefix="vistrels-idle-")
    tracer = subprocess.Popen(["strace", "-qq", "-f", "-p", str(pid), "-o", log])
    time.sleep(SECONDS)
    tracer.send_signal(signal.SIGINT)
    tracer.wait()
    with open(log) as f:
        lines = [line for line in f.read().splitlines() if "(" in line and "resumed>" not in line]
    os.unlink(log)
    calls = [line for line in lines if not line.split(" ", 1)[-1].startswith("+++")]
    waits = [line for line in calls if " poll(" in line or " ppoll(" in line]
    return len(calls) / SECONDS, len(waits) / SECONDS


def remote_call():
    game = GameDirectory(CLUES)
    call = CallerSession(game)
    try:
        call.wait_for("Your Choice? >", row=20)
        call.pump(1.0)
        return syscalls_of(call.process.pid)
    finally:
        call.close()
        game.cleanup()


def local_call():
    game = GameDirectory(CLUES)
    tmux = Tmux()
    try:
        tmux.start("%s door.cfg LOCAL 2> stderr.txt" % VISTRELS, cwd=game.path,
                   env={"TERM": "screen-256color"})
        tmux.wait_for("[P]lay [H]elp [C]olor [B]ulletin [Q]uit - Your Choice? >")
        time.sleep(1.0)
        pid = int(subprocess.run(["pgrep", "-n", "-f", VISTRELS + " door.cfg LOCAL"],
                                 capture_output=True, text=True).stdout.split()[0])
        return syscalls_of(pid)
    finally:
        tmux.kill()
        game.cleanup()


def main():
    for name, run in (("remote", remote_call), ("LOCAL", local_call)):
        calls, waits = run()
        print("idle door, %s call: %.1f system calls a second, %.1f of them waits; "
              "the watchdogs need 1 wakeup a second: %.1fx" % (name, calls, waits, calls))


if __name__ == "__main__":
    main()
