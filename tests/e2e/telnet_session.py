"""A call through a real telnet client: Debian's inetutils telnet runs in a
tmux pane and connects on loopback to a listener that starts build/vistrels
with the accepted socket as its standard input and output, as a door server
or inetd does, or (door32=True) as an inherited descriptor named by a
DOOR32.SYS of comm type 2, as Mystic-style BBS packages do. What the client
writes to its terminal is piped out of the pane and read through pyte, a
terminal emulator we did not write."""
import codecs
import os
import shutil
import signal
import socket
import subprocess
import time

import pyte

from session import VISTRELS, ScreenReading
from tmux_session import Tmux

TELNET = shutil.which("inetutils-telnet") or shutil.which("telnet")


def write_door32_sys(game, handle):
    """DOOR32.SYS for a telnet call (comm type 2) on descriptor `handle`, and
    a configuration naming it."""
    with open(game.file("door32.sys"), "w", newline="") as f:
        f.write("\r\n".join(["2", str(handle), "38400", "Mystic BBS", "5", "John Smith",
                              "Johnny", "30", "60", "1", "1"]) + "\r\n")
    with open(game.file("door.cfg"), "w", newline="") as f:
        f.write("door32.sys\r\nTest BBS\r\nJoe\r\nSysop\r\nVistrels\r\nY\r\n")


class TelnetSession(ScreenReading):
    def __init__(self, game, encoding="cp437", args=("door.cfg", "/FD"), env=None, door32=False):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(10)
        port = self.listener.getsockname()[1]
        self.screen_log = game.file("telnet-screen.log")
        open(self.screen_log, "wb").close()
        self.tmux = Tmux(80, 25)
        self.tmux.start("%s 127.0.0.1 %d" % (TELNET, port), cwd=game.path,
                        env={"LANG": "C.UTF-8"})
        self.tmux._run("pipe-pane", "-t", self.tmux.session, "cat >> %s" % self.screen_log)
        connection, _ = self.listener.accept()
        full_env = dict(os.environ)
        full_env.pop("VISTRELS_SYSOP_TTY", None)
        full_env.update(env or {})
        self.stderr = open(game.file("stderr.txt"), "wb")
        if door32:
            write_door32_sys(game, connection.fileno())
            self.process = subprocess.Popen([VISTRELS, "door.cfg"], cwd=game.path,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=self.stderr, pass_fds=(connection.fileno(),),
                                            env=full_env, start_new_session=True)
        else:
            self.process = subprocess.Popen([VISTRELS, *args], cwd=game.path, stdin=connection,
                                            stdout=connection, stderr=self.stderr, env=full_env,
                                            start_new_session=True)
        connection.close()
        self.terminal = pyte.Screen(80, 25)
        self.stream = pyte.Stream(self.terminal)
        self.decoder = codecs.getincrementaldecoder(encoding)()
        self.received = b""

    def pump(self, seconds):
        """Feeds pyte what the client has shown, waiting `seconds` first."""
        time.sleep(seconds)
        with open(self.screen_log, "rb") as log:
            log.seek(len(self.received))
            data = log.read()
        self.received += data
        self.stream.feed(self.decoder.decode(data))

    def type(self, text):
        """Types text on the client's keyboard."""
        self.tmux.text(text)

    def press(self, *keys):
        """Presses named keys (Enter, BSpace, Left, F1...)."""
        self.tmux.keys(*keys)

    def wait_exit(self, timeout=15.0):
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the door did not end; screen:\n" + self.screen_text())
        self.pump(0.3)
        return code

    def close(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.tmux.kill()
        self.listener.close()
        self.stderr.close()
