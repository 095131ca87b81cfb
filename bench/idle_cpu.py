"""Leaves a door waiting for the caller's input for 10 seconds and reports the
CPU time it used. Run after a build: /usr/bin/python3 bench/idle_cpu.py"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
from session import CallerSession, GameDirectory  # noqa: E402

CLUES = "answer,clue1,clue2,clue3,clue4,clue5\nA B,c1,c2,c3,c4,c5\n"
IDLE_SECONDS = 10.0


def cpu_seconds(pid):
    """CPU time of every thread of the process, in nanosecond resolution."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
            total += int(f.read().split()[0])
    return total / 1e9


def main():
    game = GameDirectory(CLUES)
    call = CallerSession(game)
    try:
        call.wait_for("Your Choice? >", row=20)
        before = cpu_seconds(call.process.pid)
        start = time.time()
        call.pump(IDLE_SECONDS)  # reads whatever comes, sends nothing
        wall = time.time() - start
        used = cpu_seconds(call.process.pid) - before
        print("idle door: %.4f s CPU in %.1f s wall = %.2f%% of one core" %
              (used, wall, 100.0 * used / wall))
    finally:
        call.close()
        game.cleanup()


if __name__ == "__main__":
    main()
