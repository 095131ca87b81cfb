"""Hostile caller input, shared by the pty and the socket tests: every byte
value, escape and telnet sequences, a flood of megabytes, a megabyte
without Enter. The door must not crash or hang, its memory must stay flat,
and the call must still end in order with the drop file written back. The
suite runs these against the normal build and, when scripts/test.sh has
made one, against a build with AddressSanitizer and UBSan."""
import os
import time

from caller_lines import SocketPair
from diagnosis import DoorTest
from game_files import GameDirectory, leftover_temporaries
from session import CallerSession
from waits import WAIT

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


def pty_call(game, env):
    return CallerSession(game, env=env, screen=False)


def socket_call(game, env):
    """The door on one end of a TCP connection, as a telnet door server
    hands it over; the test holds the other end and speaks raw bytes."""
    return CallerSession(game, env=env, screen=False, line=SocketPair(tcp=True))


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class HostileInput(DoorTest):
    """The checks of one hostile call; a test names the connection."""

    def wait_for_count(self, call, text, count, timeout=2 * WAIT):
        call.wait_until(lambda call: call.received.count(text) >= count or call.process.poll(),
                        "saw %r %d times; the door hangs" % (text, count), timeout)
        if call.process.poll() is not None:
            call.fail("the door ended early")

    def responds_at_the_menu(self, call, timeout=30.0):
        """The help pages and back redraw the menu (or the puzzle's prompt):
        the door still answers. A screen drawn again the same sends nothing,
        so the way goes through other screens; Enter ends whatever was typed
        first, and keys that come too soon may be dropped, so the keys go one
        at a time and again until the prompt is drawn."""
        shown = call.received.count(b"Your Choice? >")
        deadline = time.time() + timeout
        while time.time() < deadline:
            for keys in (ENTER, b"H" + ENTER, ENTER, ENTER, ENTER):
                call.send(keys)
                call.pump(0.3)
                if call.received.count(b"Your Choice? >") > shown:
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
        code = call.wait_end()
        with open(game.file("stderr.txt"), errors="replace") as f:
            stderr = f.read()
        self.assertEqual(code, 0, call.report())
        self.assertNotIn("runtime error", stderr)
        self.assertNotIn("Sanitizer", stderr)
        self.assertNotEqual(os.stat(game.file("door.sys")).st_ino, inode,
                            "the drop file was written back")
        self.assertEqual(game.read("door.sys").decode("cp437").split("\n")[9], "JOHN SMITH")
        self.assertEqual(leftover_temporaries(game.path), [])
