"""The end-to-end tests' one helper layer: a game directory, build/vistrels
started the way a BBS starts it (the caller on a pty, a socket, pipes or a
DOOR32.SYS handle), the caller's screen read through pyte, a terminal emulator
we did not write, and on a failure the screen, TREVANE.ERR, stderr and exit
status of each call."""
import fcntl
import os
import pty
import resource
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

import pyte

from tmux_session import Tmux

BINARY_DIR = os.path.abspath(os.environ.get("VISTRELS_BINARY_DIR", os.path.join(os.path.dirname(__file__), "../../build")))
SOURCE_DIR = os.path.abspath(os.environ.get("VISTRELS_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../..")))
VISTRELS = os.path.join(BINARY_DIR, "vistrels")
CLUETOOL = os.path.join(BINARY_DIR, "cluetool")
DOOR_SYS_FIXTURE = os.path.join(SOURCE_DIR, "tests/fixtures/door.sys")
WAIT = 30.0  # seconds for a screen to show; generous, a loaded machine is slow, not wrong
EXIT_WAIT = 60.0
QUICK_ANSWER = "ADA LOVELACE"
QUICK_CLUES = ["Born in 1815", "A poet's daughter", "Babbage", "Notes", "First programmer"]
PROBE, PROBE_ANSWER = b"\x1b[6n", b"\x1b[10;1R"


def door_sys_lines(name="JOHN SMITH", time_allowed=60, com="COM1:"):
    """The lines of tests/fixtures/door.sys, index n being line n (0 unused),
    with the caller's name (line 10), minutes left (19) and port (1)."""
    with open(DOOR_SYS_FIXTURE, "rb") as f:
        lines = [""] + f.read().decode("cp437").split("\r\n")[:-1]
    lines[1], lines[10], lines[19] = com, name, str(time_allowed)
    return lines


def door32_sys_lines(handle, name="John Smith", alias="Johnny", minutes=45, emulation="1",
                     node="1", comm_type=2):
    """DOOR32.SYS naming the caller's socket by descriptor (comm type 2,
    telnet), index n being line n."""
    return ["", str(comm_type), str(handle), "38400", "Mystic BBS", "5", name, alias, "30",
            str(minutes), emulation, node]


def write_lines(path, lines, end="\r\n"):
    """Writes lines[1:] (index 0 unused), each ended by `end`."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", newline="", encoding="cp437") as f:
        f.write("".join(line + end for line in lines[1:]))


def write_config(path, drop_file, show_answer="Y"):
    """A door configuration file naming the drop file."""
    with open(path, "w", newline="") as f:
        f.write("%s\r\nTest BBS\r\nJoe\r\nSysop\r\nVistrels\r\n%s\r\n" % (drop_file, show_answer))


def clue_record(answer, clues):
    fields = [answer.ljust(30)[:30]] + [c.ljust(25)[:25] for c in clues]
    return "".join(fields).encode("cp437")


class GameFiles:
    """A game directory's files, by name."""

    def __init__(self, path):
        self.path = path

    def file(self, name):
        return os.path.join(self.path, name)

    def read(self, name, mode="rb"):
        with open(self.file(name), mode) as f:
            return f.read()

    def cleanup(self):
        shutil.rmtree(self.path, ignore_errors=True)


class GameDirectory(GameFiles):
    """A temporary game directory (or `path`, made if need be) with a clue
    database, door.cfg, DOOR.SYS (LF line ends) and the given score file.
    Without clues_csv the database is built directly, with the one puzzle
    QUICK_ANSWER, for calls that must start fast."""

    def __init__(self, clues_csv=None, show_answer="Y", door_sys=None, path=None,
                 name="JOHN SMITH", score_file=b""):
        if path:
            os.makedirs(path, exist_ok=True)
        super().__init__(path or tempfile.mkdtemp(prefix="vistrels-e2e-"))
        if clues_csv is None:
            with open(self.file("data.inf"), "wb") as f:
                f.write(clue_record(QUICK_ANSWER, QUICK_CLUES))
        else:
            with open(self.file("clues.csv"), "w") as f:
                f.write(clues_csv)
            subprocess.run([CLUETOOL, "build", self.file("clues.csv"), self.file("data.inf")],
                           check=True, stdout=subprocess.DEVNULL)
        write_config(self.file("door.cfg"), "door.sys", show_answer)
        write_lines(self.file("door.sys"), door_sys or door_sys_lines(name=name), "\n")
        if score_file:
            with open(self.file("wexlan.usr"), "wb") as f:
                f.write(score_file)


def score_records(path):
    """The score file as a dict of name -> score."""
    with open(path, "rb") as f:
        data = f.read()
    records = {}
    for at in range(0, len(data) - len(data) % 29, 29):
        name = data[at:at + 25].decode("cp437").rstrip()
        records[name] = int.from_bytes(data[at + 25:at + 29], "little", signed=True)
    return records


def top_ten(directory):
    """The top-ten data file (WEXLAN.BUL, whatever its letter case) in the
    directory, as a dict of upper-cased name -> score."""
    name = next(n for n in os.listdir(directory) if n.upper() == "WEXLAN.BUL")
    with open(os.path.join(directory, name), "rb") as f:
        lines = f.read().decode("cp437").split("\r\n")[1:11]
    places = {}
    for line in lines:
        score, _, name = line.partition(",")
        if name and name != "NO NAME":
            places[name.upper()] = int(score)
    return places


def leftover_temporaries(directory):
    return [name for name in os.listdir(directory) if ".tmp" in name]


def wait_until(condition, what, timeout=WAIT, step=0.05):
    """Polls condition until it is true; returns its value or fails naming what."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("never %s within %g seconds" % (what, timeout))
        time.sleep(step)


def without_telnet(data, state):
    """The bytes of data that are not telnet commands; state carries a
    command cut across reads ("" none, "iac", "opt" after WILL..DONT, "sb")."""
    IAC, SB, SE = 0xFF, 0xFA, 0xF0
    shown = bytearray()
    for byte in data:
        mode = state[0]
        if mode == "iac":
            state[0] = "" if byte == IAC else "sb" if byte == SB else "opt" if byte >= 0xFB else ""
            if byte == IAC:
                shown.append(IAC)
        elif mode == "opt":
            state[0] = ""
        elif mode == "sb":
            state[0] = "sbiac" if byte == IAC else "sb"
        elif mode == "sbiac":
            state[0] = "" if byte == SE else "sb"
        elif byte == IAC:
            state[0] = "iac"
        else:
            shown.append(byte)
    return bytes(shown)


# The caller's end of a call, one class a connection kind. Each holds the
# caller's descriptor (fd), gives the door its end (stdin/stdout/pass_fds),
# and hangs up.

class Pty:
    """A pty: the door's standard input and output are its slave side.
    controlling: it is the door's controlling terminal, as when a BBS starts
    the door on the caller's pty (its hang-up then sends SIGHUP). keep_slave:
    the test keeps a descriptor of the door's side as self.slave."""

    def __init__(self, controlling=False, keep_slave=False):
        self.controlling, self.keep_slave = controlling, keep_slave
        self.fd, self.door_end = pty.openpty()
        self.slave_name = os.ttyname(self.door_end)
        self.settings_before = termios.tcgetattr(self.door_end)  # as the door finds it
        self.slave = self.door_end if keep_slave else None
        self.stdin = self.stdout = self.door_end
        self.pass_fds = ()

    def door_started(self):
        if not self.keep_slave:
            os.close(self.door_end)

    def hang_up(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None

    def close(self):
        self.hang_up()
        if self.slave is not None:
            os.close(self.slave)
            self.slave = None


class SocketPair:
    """A connected socket pair (tcp=True: a TCP connection on loopback, as a
    telnet door server hands over); the door's end is its standard input
    and output."""

    def __init__(self, tcp=False):
        if tcp:
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            listener.bind(("127.0.0.1", 0))
            listener.listen(1)
            self.caller = socket.create_connection(listener.getsockname())
            self.door_socket, _ = listener.accept()
            listener.close()
        else:
            self.caller, self.door_socket = socket.socketpair()
        self.fd = self.caller.fileno()
        self.stdin = self.stdout = self.door_socket
        self.pass_fds = ()

    def door_started(self):
        self.door_socket.close()

    def hang_up(self):
        if self.fd is not None:
            self.caller.close()
            self.fd = None

    def close(self):
        self.hang_up()


class Handle(SocketPair):
    """The caller's socket handed to the door as an inherited descriptor that
    its DOOR32.SYS names, written by write_drop_file(handle); the door's
    standard input and output lead nowhere."""

    def __init__(self, write_drop_file):
        super().__init__()
        write_drop_file(self.door_socket.fileno())
        self.stdin = self.stdout = subprocess.DEVNULL
        self.pass_fds = (self.door_socket.fileno(),)


class Pipes:
    """Two pipes: the caller writes the door's standard input, reads its
    standard output."""

    def __init__(self):
        self.stdin, self.writer = os.pipe()
        self.reader, self.stdout = os.pipe()
        self.fd = self.reader
        os.set_blocking(self.writer, False)
        self.pass_fds = ()

    def door_started(self):
        os.close(self.stdin)
        os.close(self.stdout)

    def end_input(self):
        """Closes the door's standard input: its end of file."""
        if self.writer is not None:
            os.close(self.writer)
            self.writer = None

    def stop_reading(self):
        """Closes the caller's reading end: the door's next write meets EPIPE."""
        if self.reader is not None:
            os.close(self.reader)
            self.reader = self.fd = None

    def write_fd(self):
        return self.writer

    def hang_up(self):
        self.end_input()
        self.stop_reading()

    def close(self):
        self.hang_up()


class Dial:
    """A TCP connection the caller makes to a door server the test starts
    (the command), as soon as it listens on the port."""

    def __init__(self, port):
        self.port = port
        self.fd = None
        self.stdin = self.stdout = subprocess.DEVNULL
        self.pass_fds = ()

    def door_started(self):
        deadline = time.monotonic() + WAIT
        while True:
            try:
                self.caller = socket.create_connection(("127.0.0.1", self.port), timeout=WAIT)
                break
            except ConnectionRefusedError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)
        self.fd = self.caller.fileno()

    def hang_up(self):
        if self.fd is not None:
            self.caller.close()
            self.fd = None

    def close(self):
        self.hang_up()


class AnsiTerminal(pyte.Screen):
    """A caller's 80x25 ANSI terminal that answers cursor-position reports."""

    def __init__(self, reply):
        super().__init__(80, 25)
        self._reply = reply

    def write_process_input(self, data):
        self._reply(data.encode("cp437"))


class ScreenReading:
    """Reading the caller's pyte screen (self.terminal), fed by self.pump."""

    def row(self, row):
        """Row text, rows counted from 1."""
        return "".join(self.terminal.buffer[row - 1][c].data for c in range(80))

    def cell(self, row, column):
        return self.terminal.buffer[row - 1][column - 1]

    def screen_text(self):
        return "\n".join(self.row(r) for r in range(1, 26))

    def wait_until(self, condition, what, timeout=WAIT):
        """Pumps until condition(self) holds, or fails with the diagnosis."""
        deadline = time.monotonic() + timeout
        while not condition(self):
            if time.monotonic() > deadline:
                self.fail("never %s" % what)
            if not self.pump(0.05) and self.process.poll() is not None and not condition(self):
                self.fail("the door ended and never %s" % what)

    def wait_for(self, text, row=None, count=1, timeout=WAIT):
        """Waits for text (str) on the screen or a row of it, or for the
        count-th time that bytes (bytes) arrive."""
        if isinstance(text, bytes):
            self.wait_until(lambda call: call.received.count(text) >= count,
                            "received %r %d times" % (text, count), timeout)
        else:
            self.wait_until(lambda call: text in (call.row(row) if row else call.screen_text()),
                            "saw %r%s" % (text, " on row %d" % row if row else ""), timeout)
        return True

    def wait_blank(self, row, timeout=WAIT):
        self.wait_until(lambda call: not call.row(row).strip(), "cleared row %d" % row, timeout)


_CALLS = []  # every call, for DoorTest to print the diagnosis of, for DoorTest to print on a failure
_CALLS_LOCK = threading.Lock()


class CallerSession(ScreenReading):
    """build/vistrels (or `program`, or `command`) in the game directory with
    the caller on `line` (default a Pty(controlling, keep_slave)). screen: feed what arrives to pyte
    (off for calls that only look at the files or flood the door, where the
    bytes are only searched); answers: the terminal answers the ANSI probe;
    file_size_limit: RLIMIT_FSIZE in bytes; user: the uid (and gid) to run
    as; prefix: a command the door runs under (for example strace)."""

    def __init__(self, game, args=("door.cfg", "/FD"), env=None, line=None, program=VISTRELS,
                 prefix=(), command=None, file_size_limit=None, user=None, screen=True,
                 answers=True, strip_telnet=False, stderr_name="stderr.txt", controlling=False,
                 keep_slave=False, sysop=None):
        """sysop: the tmux pane of the sysop's side, shown in the report."""
        self.game = game
        self.sysop = sysop
        self.line = line or Pty(controlling, keep_slave)
        self.screen = screen
        self.received = bytearray()
        self.telnet_state = [""] if strip_telnet else None
        self.answers = answers
        self.terminal = AnsiTerminal(self._answer if answers else (lambda data: None))
        self.stream = pyte.Stream(self.terminal)
        self.failed = False
        self.stderr_path = game.file(stderr_name)
        self.stderr = open(self.stderr_path, "wb")
        full_env = dict(os.environ)
        full_env.pop("VISTRELS_SYSOP_TTY", None)
        full_env.update(env or {})
        controlling = getattr(self.line, "controlling", False)

        def prepare():
            if controlling:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            if user is not None:
                os.setgid(user)
                os.setuid(user)
            if file_size_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        self.process = subprocess.Popen(
            command or [*prefix, program, *args], cwd=game.path, stdin=self.line.stdin,
            stdout=self.line.stdout, stderr=self.stderr, pass_fds=self.line.pass_fds, env=full_env,
            start_new_session=True, preexec_fn=prepare)
        self.line.door_started()
        if self.line.fd is not None:
            os.set_blocking(self.line.fd, False)  # neither side's full buffer may block the other
        self.diagnosis = None
        with _CALLS_LOCK:
            _CALLS.append(self)

    # Compatibility of the pty's attributes, which several tests look at.
    @property
    def slave_name(self):
        return self.line.slave_name

    @property
    def settings_before(self):
        return self.line.settings_before

    @property
    def slave(self):
        return self.line.slave

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None:
            self.failed = True
        self.close()

    def _take(self, data):
        self.received += data
        if self.screen:
            shown = without_telnet(data, self.telnet_state) if self.telnet_state else data
            self.stream.feed(shown.decode("cp437"))
        elif self.answers and PROBE in self.received[-len(data) - len(PROBE) + 1:]:
            self._answer(PROBE_ANSWER)  # what an ANSI terminal answers

    def _answer(self, data):
        """The terminal's own short answer, written without reading (it is
        given while what was read is being shown)."""
        fd = getattr(self.line, "write_fd", lambda: self.line.fd)()
        while data and fd is not None:
            select.select([], [fd], [], 1)
            try:
                data = data[os.write(fd, data):]
            except BlockingIOError:
                pass
            except OSError:
                return

    def pump(self, seconds):
        """Waits up to `seconds` for what the door sends and reads all that has
        come; False once the line is closed (by the door or the caller)."""
        wait = seconds
        while self.line.fd is not None:
            if not select.select([self.line.fd], [], [], wait)[0]:
                return True
            try:
                data = os.read(self.line.fd, 65536)
            except BlockingIOError:
                continue
            except OSError:  # EIO: the pty's other side is gone
                return False
            if not data:
                return False
            self._take(data)
            wait = 0
        return False

    def write(self, data):
        """Writes all of data, reading what the door sends meanwhile so that
        neither side blocks the other."""
        view = memoryview(data if isinstance(data, bytes) else data.encode("cp437"))
        fd = getattr(self.line, "write_fd", lambda: self.line.fd)()
        deadline = time.monotonic() + WAIT * 2
        while view:
            reading = [self.line.fd] if self.line.fd is not None else []
            readable, writable, _ = select.select(reading, [fd], [], 1)
            if readable:
                self.pump(0)
            if writable:
                try:
                    view = view[os.write(fd, view[:4096]):]
                    deadline = time.monotonic() + WAIT * 2
                except BlockingIOError:
                    pass
            elif time.monotonic() > deadline:
                self.fail("the door takes no input")

    def send(self, data):
        self.write(data)

    def hang_up(self):
        """The caller drops the line."""
        self.line.hang_up()

    def door_is_idle(self):
        """True when the door waits for input: blocked in its poll, with
        nothing sent to the caller unread."""
        try:
            with open("/proc/%d/stat" % self.process.pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            with open("/proc/%d/syscall" % self.process.pid) as f:
                call = f.read().split()[0]
        except (OSError, IndexError):
            return False
        waiting = {"7", "23", "232", "270", "271", "281"}  # poll, select, epoll and their p-forms
        unread = self.line.fd is not None and select.select([self.line.fd], [], [], 0)[0]
        return state == "S" and call in waiting and not unread

    def settle(self, timeout=WAIT):
        """Reads until the door has taken what was sent and waits for more
        (idle on two looks a tenth of a second apart), or has ended."""
        deadline = time.monotonic() + timeout
        idle_looks = 0
        while idle_looks < 2 and self.process.poll() is None:
            if time.monotonic() > deadline:
                self.fail("the door never came to wait for input")
            self.pump(0.1)
            idle_looks = idle_looks + 1 if self.door_is_idle() else 0

    def wait_exit(self, timeout=EXIT_WAIT):
        """The door's exit status, once it has ended and all it sent is read."""
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and self.pump(0.05):
            if time.monotonic() > deadline:
                self.fail("the door did not end")
        code = self.wait_end(max(0.0, deadline - time.monotonic()))
        self.pump(0)  # what it sent last
        return code

    def wait_end(self, timeout=EXIT_WAIT):
        """The exit status once the door ends, without reading its line."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.fail("the door did not end")

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()

    def close(self):
        if self.diagnosis is None:
            self.diagnosis = self.report()
        self.kill()
        self.line.close()
        self.stderr.close()

    def fail(self, what):
        self.failed = True
        raise AssertionError("%s\n%s" % (what, self.report()))

    def shown_text(self):
        if self.screen:
            return "the caller's screen (pyte):\n" + self.screen_text().rstrip()
        return "the last bytes the caller got:\n%r" % bytes(self.received[-600:])

    def report(self):
        """What a failure needs: the caller's screen, the door's error log,
        its stderr and its exit status."""
        if self.diagnosis is not None:
            return self.diagnosis
        status = self.process.poll()
        parts = ["---- %s in %s" % (" ".join(map(str, self.process.args)), self.game.path),
                 self.shown_text(), *getattr(self.line, "report", lambda: [])(),
                 *(["the sysop's side (tmux):\n" + self.sysop.shown()] if self.sysop else []),
                 "TREVANE.ERR:\n" + _read_or(self.game.file("TREVANE.ERR"), "(none)"),
                 "stderr:\n" + _read_or(self.stderr_path, "(none)"),
                 "exit status: %s" % ("still running" if status is None else status)]
        return "\n".join(parts)



class SysopTerminal(Tmux):
    """A tmux pane as the sysop's screen and keyboard of a remote call, held
    open by a sleep; env is what the door needs to use it."""

    def __init__(self, game, width=80, height=25):
        super().__init__(width, height)
        self.start("sleep 100000", cwd=game.path)
        self.env = {"VISTRELS_SYSOP_TTY": self.pane_tty(), "TERM": "screen-256color",
                    "SHELL": "/bin/sh"}


class LocalCall:
    """A LOCAL call: the door in a tmux pane as the sysop's console. A wrapper
    records its pid and exit status (128 + N after signal N), then keeps the
    pane as the door left it (tmux clears a dead pane)."""

    def __init__(self, game, env=None):
        self.game, self.failed, self.diagnosis = game, False, None
        with open(game.file("run.sh"), "w") as f:
            f.write("%s door.cfg LOCAL 2> stderr.txt & echo $! > pid; wait $!; "
                    "echo $? > status; sleep 100000\n" % VISTRELS)
        self.tmux = Tmux()
        self.tmux.start("bash run.sh", cwd=game.path, env={"TERM": "screen-256color", **(env or {})})
        with _CALLS_LOCK:
            _CALLS.append(self)

    def pid(self):
        return int(wait_until(lambda: _file_text(self.game.file("pid")),
                              "found the door's pid"))

    def wait_exit(self, timeout=EXIT_WAIT):
        """The door's exit status, once it has ended."""
        try:
            return int(wait_until(lambda: _file_text(self.game.file("status")),
                                  "saw the door end", timeout))
        except AssertionError as failure:
            self.failed = True
            raise AssertionError("%s\n%s" % (failure, self.report()))

    def report(self):
        if self.diagnosis is not None:
            return self.diagnosis
        return "\n".join([
            "---- %s door.cfg LOCAL in %s" % (VISTRELS, self.game.path),
            "the sysop's console (tmux):\n" + self.tmux.shown(),
            "TREVANE.ERR:\n" + _read_or(self.game.file("TREVANE.ERR"), "(none)"),
            "stderr:\n" + _read_or(self.game.file("stderr.txt"), "(none)"),
            "exit status: " + _read_or(self.game.file("status"), "still running")])

    def close(self):
        if self.diagnosis is None:
            self.diagnosis = self.report()
        self.tmux.kill()


def chat(call, pane, check=lambda: None):
    """The sysop's F10 chat with the caller, pane being the sysop's screen: a
    line each way, seen on both screens; check() runs before the sysop's
    Escape ends it, which both screens then tell."""
    pane.keys("F10")
    call.wait_for("Sysop CHAT active at", row=1)
    pane.wait_for("Sysop CHAT active at")
    call.send("hello sysop\r")
    call.wait_for("hello sysop")
    pane.wait_for("hello sysop")
    pane.text("hi caller")
    pane.keys("Enter")
    call.wait_for("hi caller")
    pane.wait_for("hi caller")
    check()
    pane.keys("Escape")
    call.wait_for("Sysop CHAT ended at")
    pane.wait_for("Sysop CHAT ended at")


def _file_text(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("cp437").rstrip()
    except OSError:
        return None


def _read_or(path, missing):
    text = _file_text(path)
    return missing if text is None else text or "(empty)"


class DoorTest(unittest.TestCase):
    """A test of calls: when it fails, the diagnosis of its calls is printed
    (those that failed, else the last three)."""

    def run(self, result=None):
        if result is None:
            return super().run(result)
        failures = len(result.failures) + len(result.errors)
        first = len(_CALLS)
        super().run(result)
        if len(result.failures) + len(result.errors) > failures:
            with _CALLS_LOCK:
                calls = _CALLS[first:]
            shown = [call for call in calls if call.failed] or calls[-3:]
            for call in shown:
                sys.stderr.write("\n%s\n" % call.report())
        return result
