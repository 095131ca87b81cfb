"""A flood of caller input at the main menu: N MB of bytes the menu ignores,
sent over a pty (FOSSIL mode) and over a socketpair (the door speaking
telnet), then an Enter that redraws the menu. Prints the door's intake in
MB/s and its system calls per KB (strace -c -f attached for the flood),
beside `head -c N` reading the same bytes from the same kind of descriptor.
Run after a build: /usr/bin/python3 bench/input_flood.py [MB]"""
import os
import pty
import re
import select
import signal
import socket
import subprocess
import sys
import tempfile
import time
import tty

from whole_call import CLUES, GameDirectory

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
from session import VISTRELS  # noqa: E402

MENU = b"Your Choice? >"
PROBE, PROBE_REPLY = b"\x1b[6n", b"\x1b[1;1R"
# Controls and CP437 box drawing: no key the menu takes, nothing telnet or
# an escape sequence would read, so the door only reads.
BLOCK = bytes(range(1, 8)) + bytes(range(176, 224))
STRACE = "/usr/bin/strace"


def flood_bytes(size):
    return (BLOCK * (size // len(BLOCK) + 1))[:size]


class Connection:
    """The caller's end of a pty or a socketpair, the door's end to hand over."""

    def __init__(self, kind):
        if kind == "pty":
            self.fd, self.door_end = pty.openpty()
        else:
            mine, theirs = socket.socketpair()
            self.sockets = (mine, theirs)
            self.fd, self.door_end = mine.fileno(), theirs.fileno()
        os.set_blocking(self.fd, False)

    def close_door_end(self):
        os.close(self.door_end) if not hasattr(self, "sockets") else self.sockets[1].close()

    def close(self):
        os.close(self.fd) if not hasattr(self, "sockets") else self.sockets[0].close()


class Caller:
    """Sends and reads at once, so that neither side's full buffer stops the other."""

    def __init__(self, connection):
        self.fd = connection.fd
        self.received = b""

    def read_some(self):
        try:
            data = os.read(self.fd, 65536)
        except (BlockingIOError, OSError):
            return
        self.received += data
        if PROBE in self.received:
            self.received = self.received.replace(PROBE, b"")
            os.write(self.fd, PROBE_REPLY)

    def send(self, data):
        view = memoryview(data)
        while view:
            readable, writable, _ = select.select([self.fd], [self.fd], [], 30)
            if not readable and not writable:
                raise RuntimeError("the door takes no input for 30 seconds")
            if readable:
                self.read_some()
            if writable:
                try:
                    view = view[os.write(self.fd, view[:65536]):]
                except BlockingIOError:
                    pass

    def wait_for(self, text, count, timeout=60.0):
        deadline = time.time() + timeout
        while self.received.count(text) < count:
            if time.time() > deadline:
                raise RuntimeError("never saw %r; got %r" % (text, self.received[-200:]))
            select.select([self.fd], [], [], 0.05)
            self.read_some()


def door_flood(kind, data, traced):
    """Seconds the door takes the flood in (Enter answered), and its system
    calls over the flood when traced."""
    game = GameDirectory(CLUES)
    connection = Connection(kind)
    env = dict(os.environ)
    env.pop("VISTRELS_SYSOP_TTY", None)
    door = subprocess.Popen([VISTRELS, "door.cfg", "/FD"], cwd=game.path, stdin=connection.door_end,
                            stdout=connection.door_end, stderr=subprocess.DEVNULL, env=env,
                            start_new_session=True)
    connection.close_door_end()
    caller = Caller(connection)
    try:
        caller.wait_for(MENU, 1)
        tracer, log = (start_strace(door.pid) if traced else (None, None))
        started = time.time()
        caller.send(data)
        caller.send(b"\r")
        caller.wait_for(MENU, 2)
        seconds = time.time() - started
        return seconds, stop_strace(tracer, log) if traced else None
    finally:
        os.killpg(door.pid, signal.SIGKILL)
        door.wait()
        connection.close()
        game.cleanup()


def reference_flood(kind, data, traced):
    """The same for `head -c N` reading the same bytes from the same kind of descriptor."""
    connection = Connection(kind)
    if kind == "pty":
        tty.setraw(connection.door_end)
    command = ["head", "-c", str(len(data))]
    log = tempfile.mktemp(prefix="vistrels-flood-") if traced else None
    if traced:
        command = [STRACE, "-c", "-f", "-o", log] + command
    reader = subprocess.Popen(command, stdin=connection.door_end, stdout=subprocess.DEVNULL)
    connection.close_door_end()
    time.sleep(0.2)  # started and waiting, as the door is at its menu
    started = time.time()
    Caller(connection).send(data)
    reader.wait()
    seconds = time.time() - started
    connection.close()
    return seconds, read_strace(log) if traced else None


def start_strace(pid):
    log = tempfile.mktemp(prefix="vistrels-flood-")
    tracer = subprocess.Popen([STRACE, "-c", "-f", "-p", str(pid), "-o", log],
                              stderr=subprocess.DEVNULL)
    time.sleep(0.5)  # attached
    return tracer, log


def stop_strace(tracer, log):
    tracer.send_signal(signal.SIGINT)
    tracer.wait()
    return read_strace(log)


def read_strace(log):
    """{system call: count} and the total from strace -c's table."""
    counts = {}
    with open(log) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 5 and re.match(r"^[\d.]+$", fields[0]):
                counts[fields[-1]] = int(fields[3])
            elif fields and fields[-1] == "total":
                counts["total"] = int(fields[2] if fields[1].count(".") else fields[1])
    os.unlink(log)
    return counts


def describe(counts, size):
    kb = size / 1024
    top = sorted((n, c) for c, n in counts.items() if c != "total")[::-1][:3]
    detail = ", ".join("%s %.2f" % (c, n / kb) for n, c in top)
    return "%.2f system calls per KB (%s)" % (counts.get("total", 0) / kb, detail)


def main():
    megabytes = float(sys.argv[1]) if len(sys.argv) > 1 else 4.0
    size = int(megabytes * 1024 * 1024)
    traced_size = min(size, 512 * 1024)  # strace slows every call; counts need no more
    data, traced_data = flood_bytes(size), flood_bytes(traced_size)
    have_strace = os.path.exists(STRACE)
    for kind in ("pty", "socketpair"):
        door_seconds, _ = door_flood(kind, data, False)
        head_seconds, _ = reference_flood(kind, data, False)
        print("%s, %.1f MB: door %.2f MB/s, head -c %.2f MB/s (ratio %.1f)"
              % (kind, megabytes, megabytes / door_seconds, megabytes / head_seconds,
                 door_seconds / head_seconds))
        if have_strace:
            _, door_counts = door_flood(kind, traced_data, True)
            _, head_counts = reference_flood(kind, traced_data, True)
            print("  door:    " + describe(door_counts, traced_size))
            print("  head -c: " + describe(head_counts, traced_size))


if __name__ == "__main__":
    main()
