"""A door server's call from connect to menu, and the memory of a node that
waits: the door started by socat as the units start it (a unit's ExecStart,
one connection each, the socket as standard input and output), dialled by a
raw client on loopback that speaks RLogin (terminal type "ansi": no probe) or
telnet (its offers accepted, USER sent, the probe answered as a UTF-8
terminal does), until the main menu has arrived; then NODES calls left
waiting at the menu at once, their RSS and PSS (shared pages split among
them) read from /proc. Run after a build: /usr/bin/python3 bench/door_server_start.py"""
import os
import socket
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
from door_server import (admit_member_boards, free_port, socat_server, unit_command,  # noqa: E402
                         wait_listening)
from game_files import GameDirectory  # noqa: E402

RUNS = 20
NODES = 10
MENU = b"Your Choice? >"
IAC, SB, SE, WILL, WONT, DO, DONT = 255, 250, 240, 251, 252, 253, 254
NEW_ENVIRON = 39
USER = b"[BENCH]Bench Caller"


def rlogin_start(caller):
    caller.sendall(b"\0bench\0" + USER + b"\0ansi/38400\0")


class TelnetAnswers:
    """What a telnet client answers: DO for WILL, WILL for DO, its USER when
    asked, a cursor report in column 2 (a UTF-8 terminal) for the probe."""

    def __init__(self):
        self.pending = b""

    def __call__(self, caller, data):
        data = self.pending + data
        self.pending = b""
        replies = bytearray()
        at = 0
        while at < len(data):
            if data[at] != IAC:
                at += 1
                continue
            if at + 2 >= len(data):
                self.pending = data[at:]
                break
            command, option = data[at + 1], data[at + 2]
            if command in (WILL, DO):
                replies += bytes([IAC, DO if command == WILL else WILL, option])
                at += 3
            elif command == SB:
                end = data.find(bytes([IAC, SE]), at)
                if end < 0:
                    self.pending = data[at:]
                    break
                if option == NEW_ENVIRON:
                    replies += bytes([IAC, SB, NEW_ENVIRON, 0, 0]) + b"USER" + b"\x01" + USER
                    replies += bytes([IAC, SE])
                at = end + 2
            else:
                at += 3 if command in (WONT, DONT) else 2
        if b"\x1b[6n" in data:
            replies += b"\x1b[1;2R"
        if replies:
            caller.sendall(bytes(replies))


def start_server(game, unit):
    port = free_port()
    server = subprocess.Popen(socat_server(port, unit_command(unit), fork=False),
                              cwd=game.path, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_listening(port)
    return server, port


def dial_to_menu(port, protocol):
    """A caller at the menu, and the seconds from connect to the menu's arrival."""
    start = time.monotonic()
    caller = socket.create_connection(("127.0.0.1", port))
    answer = TelnetAnswers() if protocol == "telnet" else None
    if protocol == "rlogin":
        rlogin_start(caller)
    received = b""
    while MENU not in received:
        data = caller.recv(65536)
        if not data:
            raise RuntimeError("the door ended before its menu: %r" % received[-200:])
        received += data
        if answer:
            answer(caller, data)
    return caller, time.monotonic() - start


def memory_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
    with open("/proc/%d/smaps_rollup" % pid) as f:
        pss = next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
    return rss, pss


def connect_times(game, protocol):
    unit = "vistrels-%s@.service" % protocol
    times = []
    for _ in range(RUNS + 1):  # the first warms the caches
        server, port = start_server(game, unit)
        caller, seconds = dial_to_menu(port, protocol)
        times.append(seconds)
        caller.close()
        server.wait(timeout=30)
    times = sorted(times[1:])
    return statistics.median(times), times[int(len(times) * 0.9) - 1]


def waiting_memory(game, protocol):
    unit = "vistrels-%s@.service" % protocol
    servers, callers = [], []
    try:
        for _ in range(NODES):
            server, port = start_server(game, unit)
            servers.append(server)
            callers.append(dial_to_menu(port, protocol)[0])
        time.sleep(0.5)
        readings = [memory_kib(server.pid) for server in servers]
    finally:
        for caller in callers:
            caller.close()
        for server in servers:
            server.wait(timeout=30)
    return (statistics.mean(rss for rss, _ in readings),
            statistics.mean(pss for _, pss in readings))


def main():
    game = GameDirectory()
    admit_member_boards(game, ["BENCH"])
    try:
        for protocol in ("rlogin", "telnet"):
            median, p90 = connect_times(game, protocol)
            rss, pss = waiting_memory(game, protocol)
            print("%-6s connect to menu: median %.1f ms, 90th percentile %.1f ms (%d calls); "
                  "%d nodes waiting at the menu: RSS %.0f KiB, PSS %.0f KiB each"
                  % (protocol, 1000 * median, 1000 * p90, RUNS, NODES, rss, pss))
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
