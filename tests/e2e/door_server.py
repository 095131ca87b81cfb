"""The door server as its systemd units run it, for the tests: a unit's
ExecStart as a command line for build/vistrels, socat serving it on a loopback
port (fork: a process for each connection; nofork: the socket itself as the
door's standard input and output, as Accept=yes hands it over), and a real
client (rlogin or telnet) in tmux dialling it, its screen read through pyte."""
import os
import shlex
import shutil
import subprocess
import time

from caller_lines import free_port
from game_files import SOURCE_DIR, VISTRELS
from telnet_session import TELNET, PaneCall, PaneClient
from waits import WAIT, wait_until

UNIT_DIR = os.path.join(SOURCE_DIR, "packaging", "systemd")
RLOGIN = shutil.which("rsh-redone-rlogin") or shutil.which("rlogin")


def unit_path(name):
    return os.path.join(UNIT_DIR, name)


def unit_setting(name, key):
    """The value of the unit's first `key=` line."""
    with open(unit_path(name)) as f:
        for line in f:
            if line.startswith(key + "="):
                return line[len(key) + 1:].strip()
    raise AssertionError("%s has no %s" % (name, key))


def unit_command(name):
    """The unit's ExecStart run as build/vistrels."""
    words = shlex.split(unit_setting(name, "ExecStart"))
    words[0] = VISTRELS
    return words


def admit_member_boards(game, tags, address="127.0.0.1"):
    """The game directory's member-boards.cfg (the units' --member-boards):
    each board's callers come from the address."""
    with open(game.file("member-boards.cfg"), "w") as f:
        f.write("# the boards this door server serves\n")
        for tag in tags:
            f.write("%s %s\n" % (tag, address))


def socat_server(port, command, fork=True):
    """socat listening on the loopback port, the door's command run on each
    connection's socket; without fork it takes one connection and becomes
    that door (nofork: socat execs it), so its exit status is the door's."""
    listen = "TCP-LISTEN:%d,bind=127.0.0.1,reuseaddr%s" % (port, ",fork" if fork else "")
    return ["socat", listen, "EXEC:%s,nofork" % " ".join(command)]


def wait_listening(port):
    def listening():
        with open("/proc/net/tcp") as f:
            return any(line.split()[1].endswith(":%04X" % port) and line.split()[3] == "0A"
                       for line in f.readlines()[1:])
    wait_until(listening, "saw the door server listen on port %d" % port)


class ServerClient(PaneClient):
    """A client program in a tmux pane dialling the door server, started once
    the server listens."""

    def __init__(self, game, port, client):
        super().__init__(game, "client-screen.log", "the client")
        self.port, self.client, self.game = port, client, game
        self.stdin = self.stdout = subprocess.DEVNULL
        self.pass_fds = ()

    def door_started(self):
        wait_listening(self.port)
        # The pane waits for a line before it dials, so its log misses nothing.
        self.tmux.start("sh -c %s" % shlex.quote("read -r go && exec " + self.client),
                        cwd=self.game.path, env={"LANG": "C.UTF-8"})
        self.tmux.pipe_to(self.screen_log)
        self.tmux.keys("Enter")

    def gone(self):
        return self.tmux.format("#{pane_dead}") == "1"


class PaneSession(PaneCall):
    """A call through a real client in tmux to a door server: `server` is the
    server's command line, `client` the client's (its port filled in)."""

    def __init__(self, game, server, client, port, encoding="utf-8"):
        self.client = ServerClient(game, port, client)
        self.tmux = self.client.tmux
        try:
            super().__init__(game, command=server, line=self.client, encoding=encoding)
        except BaseException:
            if getattr(self, "process", None) is not None:
                self.kill()  # a server whose client never dialled is not left serving
            self.client.close()
            raise

    def door_ended(self):
        return self.client.gone()

    def wait_client_gone(self):
        deadline = time.monotonic() + WAIT
        while not self.client.gone():
            if time.monotonic() > deadline:
                self.fail("the client never saw the line close")
            self.read_some(0.05)
        self.read_some(0)


def rlogin_client(login, port):
    return "%s -l %s -p %d 127.0.0.1" % (RLOGIN, shlex.quote(login), port)


def telnet_client(login, port):
    return "%s -l %s 127.0.0.1 %d" % (TELNET, shlex.quote(login), port)
