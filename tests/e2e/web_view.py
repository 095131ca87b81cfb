"""vistrels-web for the end-to-end tests: the server started on a free
loopback port in a game directory, plain HTTP requests, and a minimal
WebSocket client (the handshake and text frames) written on raw sockets."""
import base64
import json
import os
import select
import socket
import struct
import subprocess
import time

from caller_lines import free_port
from game_files import BINARY_DIR
from waits import WAIT

WEB = os.path.join(BINARY_DIR, "vistrels-web")


def readable(connection, seconds):
    """poll(), not select(): descriptors past 1023 are fine."""
    poller = select.poll()
    poller.register(connection, select.POLLIN)
    return bool(poller.poll(seconds * 1000))


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class WebView:
    """build/vistrels-web serving the game directory on 127.0.0.1:port."""

    def __init__(self, game, *args):
        self.port = free_port()
        self.stderr_path = game.file("web-stderr.txt")
        self.stderr = open(self.stderr_path, "wb")
        self.process = subprocess.Popen(
            [WEB, "--listen=127.0.0.1:%d" % self.port, "--game-dir=" + game.path, *args],
            stdout=subprocess.DEVNULL, stderr=self.stderr, start_new_session=True)
        deadline = time.monotonic() + WAIT
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                break
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise AssertionError("vistrels-web did not start: %s" % self.errors())
                time.sleep(0.05)

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def errors(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def rss_kib(self):
        return rss_kib(self.process.pid)

    def get(self, path, extra_headers=b""):
        """(status, body) of a GET request."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=WAIT) as connection:
            connection.sendall(b"GET /" + path.encode() + b" HTTP/1.1\r\nHost: x\r\n" +
                               extra_headers + b"Connection: close\r\n\r\n")
            reply = b""
            while True:
                try:
                    data = connection.recv(65536)
                except ConnectionResetError:
                    break
                if not data:
                    break
                reply += data
        if not reply:
            return 0, ""
        head, _, body = reply.partition(b"\r\n\r\n")
        return int(head.split()[1]), body.decode("utf-8", errors="replace")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.stderr.close()


class WebSocketClient:
    """A WebSocket to vistrels-web: the handshake, then text messages read
    (the server's frames are never masked, ours always are)."""

    def __init__(self, port, path, receive_buffer=None, connect=True):
        self.socket = socket.socket()
        if receive_buffer:
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        self.socket.connect(("127.0.0.1", port))
        self.buffer = b""
        if connect:
            self.handshake(path)

    def handshake(self, path):
        key = base64.b64encode(os.urandom(16))
        self.socket.sendall(b"GET /" + path.encode() + b" HTTP/1.1\r\nHost: x\r\n"
                            b"Upgrade: websocket\r\nConnection: Upgrade\r\n"
                            b"Sec-WebSocket-Key: " + key + b"\r\nSec-WebSocket-Version: 13\r\n\r\n")
        while b"\r\n\r\n" not in self.buffer:
            data = self.socket.recv(4096)
            if not data:
                raise ConnectionError("closed during the handshake")
            self.buffer += data
        head, _, self.buffer = self.buffer.partition(b"\r\n\r\n")
        if not head.startswith(b"HTTP/1.1 101"):
            raise ConnectionError(head.decode(errors="replace"))

    def send_raw(self, data):
        self.socket.sendall(data)

    def _frame(self):
        """One whole frame from the buffer: (opcode, payload) or None."""
        if len(self.buffer) < 2:
            return None
        opcode, length = self.buffer[0] & 0x0F, self.buffer[1] & 0x7F
        at = 2
        if length == 126:
            if len(self.buffer) < 4:
                return None
            length, at = struct.unpack(">H", self.buffer[2:4])[0], 4
        elif length == 127:
            if len(self.buffer) < 10:
                return None
            length, at = struct.unpack(">Q", self.buffer[2:10])[0], 10
        if len(self.buffer) < at + length:
            return None
        payload, self.buffer = self.buffer[at:at + length], self.buffer[at + length:]
        return opcode, payload

    def messages(self, seconds):
        """The JSON messages that come within `seconds` (fewer if it closes)."""
        found, deadline = [], time.monotonic() + seconds
        while True:
            frame = self._frame()
            if frame:
                if frame[0] == 8:
                    self.closed = True
                    return found
                if frame[0] == 1:
                    found.append(json.loads(frame[1]))
                continue
            wait = deadline - time.monotonic()
            if wait <= 0 or not readable(self.socket, wait):
                return found
            data = self.socket.recv(65536)
            if not data:
                return found
            self.buffer += data

    def take(self):
        """One read of what has come (the socket must be readable): the
        whole messages in it, None once the server has closed."""
        data = self.socket.recv(65536)
        if not data:
            return None
        self.buffer += data
        found = []
        while (frame := self._frame()) is not None:
            if frame[0] == 1:
                found.append(frame[1])
        return found

    def close(self):
        self.socket.close()
