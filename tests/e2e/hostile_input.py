"""Hostile caller input, shared by the pty and the socket tests: every byte
value, escape and telnet sequences, a flood of megabytes, a megabyte
without Enter. The door must not crash or hang, its memory must stay flat,
and the call must still end in order with the drop file written back. The
suite runs these against the normal build and, when scripts/test.sh has
made one, against a build with AddressSanitizer and UBSan."""
import os
import pty
import select
import signal
import socket
import subprocess
import time
import unittest

from session import VISTRELS, GameDirectory, leftover_temporaries

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "ALAN KAY,Born in Springfield,Smalltalk,The Dynabook,Windows on a screen,"
         "Predicts by inventing\n")
SANITIZED = os.environ.get("VISTRELS_SANITIZED") == "1"
# The sanitizers check every code path a flood takes within its first
# megabyte; the normal build takes the whole ten and has its memory measured.
FLOOD = (1 if SANITIZED else 10) * 1024 * 1024
SANITIZER_ENV = {"ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0:exitcode=99",
                 "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1:exitcode=98"}

IAC, SB, SE, WILL, WONT, DO, DONT = 255, 250, 240, 251, 252, 253, 254
ENTER = b"\r\n"  # one Enter on a pty (LF is ignored) and over telnet alike
ESCAPES = [
    b"\x1b", b"\x1b[", b"\x1b[6n", b"\x1b[999;999H", b"\x1b[" + b"9" * 5000 + b"m",
    b"\x1b[" + b"1;" * 2000 + b"m", b"\x1b]0;title\x07", b"\x1bP" + b"q" * 3000 + b"\x1b\\",
    b"\x1bO", b"\x1bOP", b"\x1b[A\x1b[B\x1b[C\x1b[D", b"\x1b[15~\x1b[24~", b"\x1b\x1b\x1b[",
    b"\x9b31m", b"\x1b[?1049h", b"\x1b[2J\x1b[H",
]
TELNET = [
    bytes([IAC, WILL, 1, IAC, DO, 1, IAC, WONT, 3, IAC, DONT, 0]),
    bytes([IAC, SB, 31, 0, 80, 0, 24, IAC, SE]),
    bytes([IAC, SB, 24, 0]) + b"X" * 20000 + bytes([IAC, SE]),
    bytes([IAC, SB, 24]) + b"far past any buffer" * 500 + bytes([IAC, SE]),
    bytes([IAC, SE, IAC, IAC, IAC, 241, IAC, 246, IAC, 249]),
    bytes([IAC] * 1001),
    bytes(b for option in range(256) for b in (IAC, DO, option)),
]


class RawCall:
    """The caller's end of a call as raw bytes: what the door sends is only
    counted and searched (no terminal emulator could keep up with a flood)."""

    def start_door(self, game, env, door_end):
        full_env = dict(os.environ)
        full_env.pop("VISTRELS_SYSOP_TTY", None)
        full_env.update(env)
        self.stderr = open(game.file("stderr.txt"), "wb")
        self.process = subprocess.Popen([VISTRELS, "door.cfg", "/FD"], cwd=game.path,
                                        stdin=door_end, stdout=door_end, stderr=self.stderr,
                                        env=full_env, start_new_session=True)
        self.tail = b""
        self.counts = {}

    def count(self, text):
        return self.counts.setdefault(text, self.tail.count(text))

    def take(self, chunk):
        joined = self.tail + chunk
        if b"\x1b[6n" in joined[-len(chunk) - 3:]:
            self.write(b"\x1b[10;1R")  # an ANSI terminal answers the door's probe
        for text in self.counts:
            # Only matches that end inside the new chunk are new.
            self.counts[text] += joined.count(text) - self.tail.count(text)
        self.tail = joined[-4096:]

    def send(self, data):
        view = memoryview(data)
        while view:
            readable, writable, _ = select.select([self.fd], [self.fd], [], 10)
            if readable:
                self.pump(0)
            if writable:
                try:
                    view = view[self.write(view[:4096]):]
                except BlockingIOError:
                    pass
            if not readable and not writable:
                raise AssertionError("the door takes no input for 10 seconds")

    def pump(self, seconds):
        deadline = time.time() + seconds
        while True:
            readable, _, _ = select.select([self.fd], [], [], max(0, deadline - time.time()))
            if not readable:
                return
            try:
                chunk = self.read()
            except (BlockingIOError, ConnectionResetError, OSError):
                return
            if not chunk:
                return
            self.take(chunk)
            if time.time() > deadline:
                return

    def close(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.hang_up()
        self.stderr.close()


class PtyCall(RawCall):
    def __init__(self, game, env):
        self.fd, slave = pty.openpty()
        self.start_door(game, env, slave)
        os.close(slave)
        os.set_blocking(self.fd, False)  # so that neither side's full buffer blocks the other
        self.open = True

    def write(self, data):
        return os.write(self.fd, data)

    def read(self):
        return os.read(self.fd, 65536)

    def hang_up(self):
        if self.open:
            os.close(self.fd)
            self.open = False


class SocketCall(RawCall):
    """The door on one end of a TCP connection, as a telnet door server
    hands it over; the test holds the other end and speaks raw bytes."""

    def __init__(self, game, env):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        self.caller = socket.create_connection(listener.getsockname())
        door_end, _ = listener.accept()
        listener.close()
        self.start_door(game, env, door_end)
        door_end.close()
        self.caller.setblocking(False)
        self.fd = self.caller.fileno()

    def write(self, data):
        return self.caller.send(data)

    def read(self):
        return self.caller.recv(65536)

    def hang_up(self):
        self.caller.close()


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class HostileInput(unittest.TestCase):
    """The checks of one hostile call; a test names the connection."""

    def wait_for_count(self, call, text, count, timeout=30.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if call.count(text) >= count:
                return
            self.assertIsNone(call.process.poll(), "the door ended early")
            call.pump(0.05)
        self.fail("never saw %r %d times; the door hangs" % (text, count))

    def responds_at_the_menu(self, call, timeout=30.0):
        """The help pages and back redraw the menu (or the puzzle's prompt):
        the door still answers. A screen drawn again the same sends nothing,
        so the way goes through other screens; Enter ends whatever was typed
        first, and keys that come too soon may be dropped, so the keys go one
        at a time and again until the prompt is drawn."""
        shown = call.count(b"Your Choice? >")
        deadline = time.time() + timeout
        while time.time() < deadline:
            for keys in (ENTER, b"H" + ENTER, ENTER, ENTER, ENTER):
                call.send(keys)
                call.pump(0.3)
                if call.count(b"Your Choice? >") > shown:
                    return
        self.fail("the prompt was never drawn again; the door hangs")

    def run_hostile_call(self, connection, extra):
        game = GameDirectory(CLUES)
        self.addCleanup(game.cleanup)
        inode = os.stat(game.file("door.sys")).st_ino
        call = connection(game, SANITIZER_ENV if SANITIZED else {})
        self.addCleanup(call.close)
        self.wait_for_count(call, b"Your Choice? >", 1)
        # Every byte value at the menu and at the guess prompt (a NUL after
        # them completes a telnet command the last byte, IAC, began).
        every_byte = bytes(range(256)) + b"\0"
        call.send(every_byte)
        self.responds_at_the_menu(call)
        call.send(b"P" + ENTER + b"G" + ENTER)
        self.wait_for_count(call, b"Your Guess? >", 1)
        call.send(every_byte + ENTER + ENTER + ENTER)
        for sequence in ESCAPES + extra:
            call.send(sequence)
        call.send(b"\0Q" + ENTER)
        self.responds_at_the_menu(call)
        memory_before = resident_kb(call.process.pid)
        # A flood of ignored bytes with a printable one, an escape sequence
        # and controls in every block, then a megabyte without Enter.
        block = bytes(range(128, 255)) * 7 + b"x\x1b[1;1H\x01\x02\x03"
        call.send(block * (FLOOD // len(block)))
        call.send(b"A" * (1024 * 1024))
        self.responds_at_the_menu(call)
        memory_after = resident_kb(call.process.pid)
        if not SANITIZED:
            self.assertLess(memory_after - memory_before, 8 * 1024, "memory stays flat")
        call.hang_up()
        code = call.process.wait(timeout=30)
        with open(game.file("stderr.txt"), errors="replace") as f:
            stderr = f.read()
        self.assertEqual(code, 0, stderr)
        self.assertNotIn("runtime error", stderr)
        self.assertNotIn("Sanitizer", stderr)
        self.assertNotEqual(os.stat(game.file("door.sys")).st_ino, inode,
                            "the drop file was written back")
        self.assertEqual(game.read("door.sys").decode("cp437").split("\n")[9], "JOHN SMITH")
        self.assertEqual(leftover_temporaries(game.path), [])
