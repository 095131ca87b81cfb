"""A call through a real telnet client: Debian's inetutils telnet runs in a
tmux pane and connects on loopback to a listener that starts build/vistrels
with the accepted socket as its standard input and output, as a door server
or inetd does, or (door32=True) as an inherited descriptor named by a
DOOR32.SYS of comm type 2, as Mystic-style BBS packages do. What the client
writes to its terminal is piped out of the pane and read through pyte."""
import shutil
import socket
import subprocess
import time

import pyte

from game_files import door32_sys_lines, write_config, write_lines
from session import CallerSession
from tmux_session import Tmux

TELNET = shutil.which("inetutils-telnet") or shutil.which("telnet")
CLOSED = b"Connection closed by foreign host."  # the client's last words


class PaneClient:
    """The caller's end as a client program in a tmux pane (self.tmux): what
    it writes to its terminal is read from the pane's log, its keys typed
    with tmux."""

    def __init__(self, game, log_name, what):
        self.screen_log = game.file(log_name)
        open(self.screen_log, "wb").close()
        self.log_read = 0
        self.what = what
        self.tmux = Tmux(80, 25)
        self.fd = None

    def read(self):
        with open(self.screen_log, "rb") as log:
            log.seek(self.log_read)
            data = log.read()
        self.log_read += len(data)
        return data

    def report(self):
        return ["%s's pane (tmux):\n%s" % (self.what, self.tmux.shown())]

    def hang_up(self):
        self.tmux.kill()

    def close(self):
        self.tmux.kill()


class PaneCall(CallerSession):
    """A call whose caller's end (the line) is a PaneClient: the client's
    terminal answers the door itself, and pyte reads what it shows."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.terminal = pyte.Screen(80, 25)
        self.stream = pyte.Stream(self.terminal)

    def read_some(self, seconds):
        """Feeds pyte what the client has shown, waiting `seconds` first."""
        time.sleep(seconds)
        data = self.line.read()
        self.received += data
        self.stream.feed(self.decoder.decode(data))
        return True

    pump = read_some

    def type(self, text):
        """Types text on the client's keyboard."""
        self.line.tmux.text(text)

    def press(self, *keys):
        """Presses named keys (Enter, BSpace, Left, F1...)."""
        self.line.tmux.keys(*keys)


class TelnetClient(PaneClient):
    """The caller's end: the telnet client in tmux, its connection accepted
    for the door (as standard input and output, or as a DOOR32.SYS handle)."""

    def __init__(self, game, door32):
        super().__init__(game, "telnet-screen.log", "the telnet client")
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        listener.settimeout(60)
        try:
            self.tmux.start("%s 127.0.0.1 %d" % (TELNET, listener.getsockname()[1]),
                            cwd=game.path, env={"LANG": "C.UTF-8"})
            self.tmux.pipe_to(self.screen_log)
            self.door_socket, _ = listener.accept()
        except BaseException:
            self.tmux.kill()
            raise
        finally:
            listener.close()
        if door32:
            handle = self.door_socket.fileno()
            write_lines(game.file("door32.sys"), door32_sys_lines(handle, minutes=60, node="1"))
            write_config(game.file("door.cfg"), "door32.sys")
            self.stdin = self.stdout = subprocess.DEVNULL
            self.pass_fds = (handle,)
        else:
            self.stdin = self.stdout = self.door_socket
            self.pass_fds = ()

    def door_started(self):
        self.door_socket.close()


class TelnetSession(PaneCall):
    def __init__(self, game, encoding="cp437", args=("door.cfg", "/FD"), env=None, door32=False):
        client = TelnetClient(game, door32)
        self.tmux = client.tmux
        super().__init__(game, args=("door.cfg",) if door32 else args, env=env, line=client,
                         encoding=encoding)

    def wait_exit(self, timeout=60.0):
        """The door's exit status, once the client has shown all it sent."""
        code = self.wait_end(timeout)
        self.wait_for(CLOSED, timeout=timeout)
        return code
