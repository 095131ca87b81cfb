"""Answer time per screen over a loopback telnet socket with Nagle's
algorithm on (as a BBS hands the door its caller's socket): from a key sent
to the whole screen that answers it shown, for each step of the whole call
(bench/whole_call.py), beside a one-byte echo's round trip over the same kind
of socket in the same run. Run after a build: /usr/bin/python3 bench/answer_time.py"""
import os
import select
import socket
import statistics
import subprocess
import threading
import time

import pyte

from whole_call import CLUES, STEPS, GameDirectory
import session

IAC, SB, SE = 255, 250, 240
CALLS = 3


class TelnetCaller:
    """A caller's terminal (pyte) on the client end of a loopback TCP socket;
    telnet commands are dropped, never answered (the door goes on without)."""

    def __init__(self, sock):
        self.sock = sock
        self.screen = pyte.Screen(80, 25)
        self.screen.write_process_input = lambda data: self.sock.sendall(data.encode("cp437"))
        self.stream = pyte.Stream(self.screen)
        self.pending = b""

    def feed(self, data):
        data, out, i = self.pending + data, bytearray(), 0
        self.pending = b""
        while i < len(data):
            if data[i] != IAC:
                out.append(data[i])
                i += 1
                continue
            if i + 1 >= len(data):
                self.pending = data[i:]
                break
            command = data[i + 1]
            if command == IAC:
                out.append(IAC)
                i += 2
            elif command == SB:
                end = data.find(bytes([IAC, SE]), i)
                if end < 0:
                    self.pending = data[i:]
                    break
                i = end + 2
            elif command >= 251:  # WILL WONT DO DONT and the option
                if i + 2 >= len(data):
                    self.pending = data[i:]
                    break
                i += 3
            else:
                i += 2
        self.stream.feed(bytes(out).decode("cp437"))

    def wait_for(self, text, row, timeout=10.0):
        """The moment the bytes that showed the text arrived (before the
        terminal emulator's own time to draw them)."""
        deadline = time.monotonic() + timeout
        arrived = time.monotonic()
        while time.monotonic() < deadline:
            shown = "".join(self.screen.buffer[row - 1][c].data for c in range(80))
            if (text is None and not shown.strip()) or (text is not None and text in shown):
                return arrived
            ready, _, _ = select.select([self.sock], [], [], 0.5)
            if ready:
                data = self.sock.recv(65536)
                arrived = time.monotonic()
                if not data:
                    break
                self.feed(data)
        raise AssertionError("never saw %r on row %d" % (text, row))


def connected_pair():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname())
    server, _ = listener.accept()
    listener.close()
    return client, server


def echo_round_trip(rounds=200):
    client, server = connected_pair()

    def echo():
        while True:
            data = server.recv(1)
            if not data:
                return
            server.sendall(data)

    threading.Thread(target=echo, daemon=True).start()
    times = []
    for _ in range(rounds):
        start = time.monotonic()
        client.sendall(b"x")
        client.recv(1)
        times.append(time.monotonic() - start)
    client.close()
    return statistics.median(times)


def door_answer_times():
    game = GameDirectory(CLUES)
    client, server = connected_pair()
    door = subprocess.Popen([session.VISTRELS, "door.cfg", "/FD"], cwd=game.path, stdin=server,
                            stdout=server, stderr=subprocess.DEVNULL, start_new_session=True)
    server.close()
    caller = TelnetCaller(client)
    times = []
    try:
        for keys, text, row in STEPS:
            start = time.monotonic()
            if keys:
                client.sendall(keys.encode())
            shown = caller.wait_for(text, row)
            if keys:
                times.append(shown - start)
        client.sendall(b"\r")
        door.wait(timeout=15)
    finally:
        if door.poll() is None:
            door.kill()
        client.close()
        game.cleanup()
    return times


def main():
    times = []
    for _ in range(CALLS):
        times += door_answer_times()
    echo = echo_round_trip()
    print("answer time per screen over loopback telnet, Nagle on: median %.2f ms, worst %.2f ms "
          "over %d screens of %d calls; a one-byte echo's round trip: %.3f ms (%.0fx)"
          % (1000 * statistics.median(times), 1000 * max(times), len(times), CALLS, 1000 * echo,
             statistics.median(times) / echo))


if __name__ == "__main__":
    main()
