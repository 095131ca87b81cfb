"""The caller's end of a call, one class a connection kind: a pty, a socket
pair, pipes, a socket handed over as a DOOR32.SYS handle, a connection
dialled to a door server, or a line with nobody on it. Each holds the
caller's descriptor (fd), gives the door its end (stdin, stdout, pass_fds)
and hangs up."""
import os
import pty
import socket
import subprocess
import termios
import time

from waits import WAIT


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



def free_port():
    """A loopback TCP port nobody listens on now."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]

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


class NoCaller:
    """A line with nobody on it: the door's standard input and output are
    /dev/null ("null"), its standard input a pipe already at its end
    ("ended"), its standard output alone /dev/null with input still open
    ("null output"), or both closed ("closed": the door's command runs
    through sh, which closes them)."""

    def __init__(self, kind):
        self.kind = kind
        self.fd = None
        self.stdin = self.stdout = subprocess.DEVNULL
        self.pass_fds = ()
        if kind == "ended":
            self.stdin, writer = os.pipe()
            os.close(writer)
            self.fd, self.stdout = os.pipe()
        elif kind == "null output":
            self.stdin, self.fd = os.pipe()

    def wrap(self, command):
        """The command the session starts."""
        if self.kind != "closed":
            return command
        return ["sh", "-c", 'exec "$@" <&- >&-', "sh", *command]

    def door_started(self):
        if self.kind == "ended":
            os.close(self.stdin)
            os.close(self.stdout)
        elif self.kind == "null output":
            os.close(self.stdin)

    def hang_up(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None

    def close(self):
        self.hang_up()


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
