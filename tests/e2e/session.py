"""Runs build/vistrels the way a BBS does and reads the caller's screen
through pyte, a terminal emulator we did not write."""
import fcntl
import os
import pty
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import termios
import time

import pyte

BINARY_DIR = os.path.abspath(os.environ.get("VISTRELS_BINARY_DIR", os.path.join(os.path.dirname(__file__), "../../build")))
SOURCE_DIR = os.path.abspath(os.environ.get("VISTRELS_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../..")))
VISTRELS = os.path.join(BINARY_DIR, "vistrels")
CLUETOOL = os.path.join(BINARY_DIR, "cluetool")


class AnsiTerminal(pyte.Screen):
    """A caller's 80x25 ANSI terminal that answers cursor-position reports."""

    def __init__(self, reply):
        super().__init__(80, 25)
        self._reply = reply

    def write_process_input(self, data):
        self._reply(data.encode("cp437"))


def door_sys_lines(name="JOHN SMITH", time_allowed=60, com="COM1:"):
    lines = ["", com, "38400", "8", "1", "38400", "Y", "N", "N", "N", name, "ANYTOWN",
             "555-1234", "555-5678", "SECRET", "50", "12", "01/15/94", "3600", str(time_allowed),
             "GR", "24", "N", "1,2,3", "1", "12/31/99", "7", "Z", "3", "4", "100", "1000",
             "01/01/70", "", "", "", "", "", "Y", "Y", "Y", "7", "0", "01/14/94", "09:55",
             "09:50", "100", "0", "500", "600", "COMMENT", "0", "0"]
    return lines


def write_lines(path, lines, end="\r\n"):
    with open(path, "w", newline="") as f:
        f.write("".join(line + end for line in lines[1:]))


class GameDirectory:
    """A temporary game directory with a clue database, a configuration and
    a DOOR.SYS drop file."""

    def __init__(self, clues_csv, show_answer="Y", door_sys=None):
        self.path = tempfile.mkdtemp(prefix="vistrels-e2e-")
        source = os.path.join(self.path, "clues.csv")
        with open(source, "w") as f:
            f.write(clues_csv)
        subprocess.run([CLUETOOL, "build", source, os.path.join(self.path, "data.inf")],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(self.path, "door.cfg"), "w", newline="") as f:
            f.write("door.sys\r\nTest BBS\r\nJoe\r\nSysop\r\nVistrels\r\n%s\r\n" % show_answer)
        write_lines(os.path.join(self.path, "door.sys"), door_sys or door_sys_lines(), "\n")

    def file(self, name):
        return os.path.join(self.path, name)

    def read(self, name, mode="rb"):
        with open(self.file(name), mode) as f:
            return f.read()

    def cleanup(self):
        shutil.rmtree(self.path, ignore_errors=True)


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


class ScreenReading:
    """Reading the caller's pyte screen (self.terminal), fed by self.pump."""

    def row(self, row):
        """Row text, rows counted from 1."""
        return "".join(self.terminal.buffer[row - 1][c].data for c in range(80))

    def cell(self, row, column):
        return self.terminal.buffer[row - 1][column - 1]

    def screen_text(self):
        return "\n".join(self.row(r) for r in range(1, 26))

    def wait_for(self, text, row=None, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            shown = self.row(row) if row else self.screen_text()
            if text in shown:
                return True
            self.pump(0.1)
        raise AssertionError("never saw %r%s; screen:\n%s" % (
            text, " on row %d" % row if row else "", self.screen_text()))


class CallerSession(ScreenReading):
    """build/vistrels (or the given program) in FOSSIL mode with the caller on a pty."""

    def __init__(self, game, args=("door.cfg", "/FD"), env=None, controlling=False,
                 file_size_limit=None, keep_slave=False, program=VISTRELS, prefix=()):
        """controlling: the pty is the door's controlling terminal, as when a
        BBS starts the door on the caller's pty (its hang-up then sends
        SIGHUP). file_size_limit: RLIMIT_FSIZE in bytes. keep_slave: keep
        the door's own pty descriptor open as self.slave, to read back its
        file status flags. prefix: a command the door runs under (for example
        strace)."""
        self.master, slave = pty.openpty()
        self.slave_name = os.ttyname(slave)
        self.settings_before = termios.tcgetattr(slave)  # the pty as the door finds it
        self.terminal = AnsiTerminal(lambda data: os.write(self.master, data))
        self.stream = pyte.Stream(self.terminal)
        full_env = dict(os.environ)
        full_env.pop("VISTRELS_SYSOP_TTY", None)
        full_env.update(env or {})
        self.stderr = open(game.file("stderr.txt"), "wb")

        def prepare():
            if controlling:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            if file_size_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        self.process = subprocess.Popen([*prefix, program, *args], cwd=game.path, stdin=slave,
                                        stdout=slave, stderr=self.stderr, env=full_env,
                                        start_new_session=True, preexec_fn=prepare)
        self.slave = slave if keep_slave else None
        if not keep_slave:
            os.close(slave)
        self.received = b""

    def pump(self, seconds):
        """Reads what the door sends for up to `seconds`."""
        deadline = time.time() + seconds
        while True:
            left = deadline - time.time()
            if left <= 0:
                return
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                return
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.received += data
            self.stream.feed(self.shown(data).decode("cp437"))

    def shown(self, data):
        """The bytes the caller's terminal gets to show: all of them here."""
        return data

    def wait_blank(self, row, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not self.row(row).strip():
                return
            self.pump(0.1)
        raise AssertionError("row %d never cleared; screen:\n%s" % (row, self.screen_text()))

    def send(self, data):
        os.write(self.master, data if isinstance(data, bytes) else data.encode("cp437"))

    def wait_exit(self, timeout=15.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.pump(0.1)
            code = self.process.poll()
            if code is not None:
                self.pump(0.2)
                return code
        raise AssertionError("the door did not end; screen:\n" + self.screen_text())

    def close(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        for fd in (self.master, self.slave):
            try:
                if fd is not None:
                    os.close(fd)
            except OSError:
                pass
        self.stderr.close()
