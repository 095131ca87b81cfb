"""A door given the caller's socket as an inherited descriptor that its
DOOR32.SYS names, as today's BBS packages start it; the BBS side strips
the door's telnet commands from what the caller's screen shows."""
import os
import socket
import subprocess

import pyte

from session import AnsiTerminal, CallerSession

IAC, SB, SE = 0xFF, 0xFA, 0xF0


def without_telnet(data, state):
    """The bytes of data that are not telnet commands; state carries a
    command cut across reads ("" none, "iac", "opt" after WILL..DONT, "sb")."""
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


class HandleSession(CallerSession):
    """A door started with the caller's socket as an inherited descriptor that
    DOOR32.SYS names (written by write_drop_file(handle)); its standard input
    and output lead nowhere."""

    def __init__(self, game, command, write_drop_file, answers=True):
        self.caller, door_end = socket.socketpair()
        write_drop_file(door_end.fileno())
        self.master = os.dup(self.caller.fileno())
        self.slave = None
        self.terminal = AnsiTerminal(
            (lambda data: self.caller.sendall(data)) if answers else (lambda data: None))
        self.stream = pyte.Stream(self.terminal)
        self.telnet_state = [""]
        self.stderr = open(game.file("stderr.txt"), "wb")
        env = dict(os.environ)
        env.pop("VISTRELS_SYSOP_TTY", None)
        self.process = subprocess.Popen(command, cwd=game.path, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr,
                                        pass_fds=(door_end.fileno(),), env=env,
                                        start_new_session=True)
        door_end.close()
        self.received = b""

    def shown(self, data):
        return without_telnet(data, self.telnet_state)

    def close(self):
        super().close()
        self.caller.close()
