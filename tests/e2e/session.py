"""A call of build/vistrels as a BBS makes it: the door started in a game
directory (game_files.py) with the caller on a line (caller_lines.py), its
output read through pyte, a terminal emulator we did not write, or searched
as bytes; send, pump, wait and close, and the call's diagnosis."""
import codecs
import fcntl
import os
import resource
import select
import signal
import subprocess
import termios
import time

import pyte

from caller_lines import Pipes, Pty, without_telnet
from diagnosis import remember
from game_files import VISTRELS, read_or
from waits import EXIT_WAIT, WAIT
# What the benchmarks take from here.
from game_files import BINARY_DIR, GameDirectory, door_sys_lines, write_lines  # noqa: F401,E402

PROBE, PROBE_ANSWER = b"\x1b[6n", b"\x1b[10;1R"


class AnsiTerminal(pyte.Screen):
    """A caller's 80x25 ANSI terminal that answers cursor-position reports."""

    def __init__(self, reply):
        super().__init__(80, 25)
        self._reply = reply

    def write_process_input(self, data):
        self._reply(data.encode("cp437"))


class ScreenReading:
    """The waits and reads of a call's screen (self.terminal, fed by
    self.read_some) and of the bytes it received."""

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
            if not self.read_some(0.05) and self.door_ended() and not condition(self):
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


class CallerSession(ScreenReading):
    """build/vistrels (or `program`, or a whole `command`) in the game
    directory, with the caller on `line`, by default a Pty(controlling,
    keep_slave). Use it as a context manager, or close() it.

    screen: what arrives is fed to pyte (off for calls that only look at the
    files or flood the door: the bytes are only searched); answers: the
    caller's terminal answers the ANSI probe; strip_telnet: the caller's side
    drops the door's telnet commands before showing the rest; prefix: a
    command the door runs under (strace); file_size_limit: RLIMIT_FSIZE in
    bytes; user: the uid and gid to run as; stderr_name: the door's stderr,
    in the game directory; sysop: the tmux pane of the sysop's side, for
    the report; encoding: the character set the caller's terminal shows;
    server: a call whose command is a door server still serving, which
    this call dials (line=Dial) instead of starting a program of its own:
    its door's end is the line closing (wait_closed), and closing the
    call leaves the server running."""

    def __init__(self, game, args=("door.cfg", "/FD"), env=None, line=None, program=VISTRELS,
                 prefix=(), command=None, file_size_limit=None, user=None, screen=True,
                 answers=True, strip_telnet=False, stderr_name="stderr.txt", controlling=False,
                 keep_slave=False, sysop=None, encoding="cp437", server=None):
        self.game = game
        self.sysop = sysop
        self.line = line or Pty(controlling, keep_slave)
        self.screen = screen
        self.received = bytearray()
        self.telnet_state = [""] if strip_telnet else None
        self.answers = answers
        self.terminal = AnsiTerminal(self._answer if answers else (lambda data: None))
        self.stream = pyte.Stream(self.terminal)
        self.decoder = codecs.getincrementaldecoder(encoding)()
        self.failed = False
        self.diagnosis = None
        self.server = server
        if server is not None:
            self.process, self.stderr_path, self.stderr = server.process, server.stderr_path, None
            self._connect()
            return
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

        command = command or [*prefix, program, *args]
        if hasattr(self.line, "wrap"):
            command = self.line.wrap(command)
        self.process = subprocess.Popen(
            command, cwd=game.path, stdin=self.line.stdin,
            stdout=self.line.stdout, stderr=self.stderr, pass_fds=self.line.pass_fds, env=full_env,
            start_new_session=True, preexec_fn=prepare)
        self._connect()

    def _connect(self):
        self.line.door_started()
        if self.line.fd is not None:
            os.set_blocking(self.line.fd, False)  # neither side's full buffer may block the other
        remember(self)

    # The pty's own attributes, which several tests look at.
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

    def shown(self, data):
        """The bytes the caller's terminal gets to show, as CP437: all of them
        here (a subclass may read another character set)."""
        return data

    def _take(self, data):
        self.received += data
        if self.screen:
            shown = without_telnet(data, self.telnet_state) if self.telnet_state else data
            self.stream.feed(self.decoder.decode(self.shown(shown)))
        elif self.answers and PROBE in self.received[-len(data) - len(PROBE) + 1:]:
            self._answer(PROBE_ANSWER)  # what an ANSI terminal answers

    def _write_fd(self):
        return self.line.write_fd() if isinstance(self.line, Pipes) else self.line.fd

    def _answer(self, data):
        """The terminal's own short answer, written without reading (it is
        given while what was read is being shown)."""
        fd = self._write_fd()
        while data and fd is not None:
            select.select([], [fd], [], 1)
            try:
                data = data[os.write(fd, data):]
            except BlockingIOError:
                pass
            except OSError:
                return

    @property
    def master(self):
        """The caller's descriptor (the pty's master side); None once closed."""
        return self.line.fd

    @master.setter
    def master(self, fd):  # the caller closed it itself
        self.line.fd = fd

    def pump(self, seconds):
        """Reads what the door sends for `seconds`, or until the line closes;
        False once it is closed."""
        deadline = time.monotonic() + seconds
        while self.read_some(max(0.0, deadline - time.monotonic())):
            if time.monotonic() >= deadline:
                return True
        return False

    def read_some(self, seconds):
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
        fd = self._write_fd()
        deadline = time.monotonic() + WAIT * 2
        while view:
            reading = [self.line.fd] if self.line.fd is not None else []
            readable, writable, _ = select.select(reading, [fd], [], 1)
            if readable:
                self.read_some(0)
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
        """True when the door waits for input: asleep in its poll (where
        /proc tells the system call), with nothing it sent left unread."""
        try:
            with open("/proc/%d/stat" % self.process.pid) as f:
                asleep = f.read().rsplit(")", 1)[1].split()[0] == "S"
        except (OSError, IndexError):
            return False
        try:
            with open("/proc/%d/syscall" % self.process.pid) as f:
                number = f.read().split()[0]
            polling = number in {"7", "23", "232", "270", "271", "281"}  # poll, select, epoll...
        except (OSError, IndexError):
            polling = True
        unread = self.line.fd is not None and select.select([self.line.fd], [], [], 0)[0]
        return asleep and polling and not unread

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
        while self.process.poll() is None and self.read_some(0.05):
            if time.monotonic() > deadline:
                self.fail("the door did not end")
        code = self.wait_end(max(0.0, deadline - time.monotonic()))
        self.read_some(0)  # what it sent last
        return code

    def wait_end(self, timeout=EXIT_WAIT):
        """The exit status once the door ends, without reading its line."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.fail("the door did not end")

    def door_ended(self):
        """After the line has closed: whether the door is gone (for a call
        to a door server, the line closing is all the caller can tell)."""
        return self.server is not None or self.process.poll() is not None

    def wait_closed(self, timeout=EXIT_WAIT):
        """Reads until the door's side closes the line."""
        deadline = time.monotonic() + timeout
        while self.read_some(0.05):
            if time.monotonic() > deadline:
                self.fail("the door never closed the line")

    def kill(self):
        if self.server is not None:
            return  # the server's own call stops it
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()

    def close(self):
        if self.diagnosis is None:
            self.diagnosis = self.report()
        self.kill()
        self.line.close()
        if self.stderr is not None:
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
        dialled = "a caller of " if self.server is not None else ""
        parts = ["---- %s%s in %s" % (dialled, " ".join(map(str, self.process.args)),
                                      self.game.path),
                 self.shown_text(), *getattr(self.line, "report", lambda: [])(),
                 *(["the sysop's side (tmux):\n" + self.sysop.shown()] if self.sysop else []),
                 "TREVANE.ERR:\n" + read_or(self.game.file("TREVANE.ERR"), "(none)"),
                 "stderr:\n" + read_or(self.stderr_path, "(none)"),
                 "exit status: %s" % ("still running" if status is None else status)]
        return "\n".join(parts)
