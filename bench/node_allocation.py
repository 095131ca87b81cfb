"""Taking a node with --node=auto: the door started on a pty with 0, 10 and
31 of its 32 nodes busy (their node<N>.lock files held under flock by this
script), timed from its start to its first bytes to the caller (the ANSI
probe, once the node is taken, its drop file read and the line open); beside
the same start with an explicit --node=32 (always free here), which claims
its one node after the drop file, the two run by turns, each first in every
other pair, so that the machine's load falls on both alike. The median of the pairs' differences is
what taking the node costs over naming it (RUNS pairs). Then once under
strace: the system calls from the first node lock's open to the lock held,
and the time they span (strace's own cost included).
Run after a build: /usr/bin/python3 bench/node_allocation.py"""
import fcntl
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
from game_files import GameDirectory, door_sys_lines, write_config, write_lines  # noqa: E402
from session import CallerSession  # noqa: E402

RUNS = 61
NODES = 32


def hold_nodes(run, count):
    """Descriptors holding the locks of nodes 1 to count (once the last
    door killed has let go of its own)."""
    held = []
    for node in range(1, count + 1):
        fd = os.open(os.path.join(run, "node%d.lock" % node), os.O_RDWR | os.O_CREAT, 0o600)
        fcntl.flock(fd, fcntl.LOCK_EX)
        held.append(fd)
    return held


def start_to_probe(game, node_option):
    start = time.monotonic()
    call = CallerSession(game, args=("door.cfg", "/FD", node_option), screen=False,
                         env={"VISTRELS_MAX_NODES": str(NODES), "VISTRELS_SYSTEM_LOG": "off"})
    try:
        while b"[6n" not in call.received:
            call.pump(0.0005)
        return time.monotonic() - start
    finally:
        call.close()


def paired_ms(game):
    """Medians of the named and the taken start, and of their differences."""
    start_to_probe(game, "--node=auto")  # warms the caches
    named, taken = [], []
    for run in range(RUNS):
        # Which goes first changes each pair, so neither gains from the order.
        for options in (("named", "taken") if run % 2 else ("taken", "named")):
            option = "--node=auto" if options == "taken" else "--node=%d" % NODES
            (taken if options == "taken" else named).append(start_to_probe(game, option) * 1000)
    differences = [t - n for n, t in zip(named, taken)]
    return statistics.median(named), statistics.median(taken), statistics.median(differences)


def traced_taking(game):
    """System calls from the first node lock's open to the flock that holds
    one, and the milliseconds between (under strace)."""
    trace = game.file("strace.out")
    call = CallerSession(game, args=("door.cfg", "/FD", "--node=auto"), screen=False,
                         prefix=("strace", "-ttt", "-o", trace),
                         env={"VISTRELS_MAX_NODES": str(NODES), "VISTRELS_SYSTEM_LOG": "off"})
    try:
        while b"[6n" not in call.received:
            call.pump(0.001)
    finally:
        call.close()
    with open(trace) as f:
        lines = f.read().splitlines()
    first = next(i for i, line in enumerate(lines) if "node1.lock" in line)
    held = next(i for i in range(first, len(lines))
                if "flock(" in lines[i] and "LOCK_EX" in lines[i] and lines[i].endswith("= 0"))
    span = float(lines[held].split()[0]) - float(lines[first].split()[0])
    return held - first + 1, span * 1000


def main():
    game = GameDirectory()
    try:
        write_config(game.file("door.cfg"), "nodes/node%NODE%/door.sys")
        for node in range(1, NODES + 1):
            write_lines(game.file("nodes/node%d/door.sys" % node), door_sys_lines(node=node), "\n")
        run = game.file("run")
        os.mkdir(run, 0o700)
        for busy in (0, 10, 31):
            held = hold_nodes(run, busy)
            try:
                named, taken, difference = paired_ms(game)
                calls, span = traced_taking(game)
            finally:
                for fd in held:
                    os.close(fd)
            print("%2d busy: --node=auto %.2f ms (node %d taken), --node=%d %.2f ms; "
                  "difference %+.3f ms; %d system calls over %.2f ms under strace"
                  % (busy, taken, busy + 1, NODES, named, difference, calls, span))
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
