"""vistrels-web under hostile web input while a call plays: unknown paths,
huge headers, 2000 WebSocket connections opened and held, malformed frames,
a watcher that never reads. The web view stays up with its memory bounded,
and the call is unaffected: it plays on and a fresh watcher sees its screen."""
import os
import resource
import socket
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory  # noqa: E402
from session import CallerSession  # noqa: E402
from web_view import WebSocketClient, WebView  # noqa: E402

HELD = 2000
# Far above what the web view holds for HELD idle watchers (about 30 MiB),
# far below what unbounded buffering of a non-reading watcher would reach.
MOST_RSS_KIB = 160 * 1024


def rows_of(messages):
    """The page's rows after applying the messages, as the watch page does."""
    rows = [[" "] * 80 for _ in range(25)]
    for message in messages:
        for row, column, text, _ in message.get("runs", []):
            rows[row - 1][column - 1:column - 1 + len(text)] = list(text)
    return ["".join(row) for row in rows]


class HostileWebInput(DoorTest):
    def setUp(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if hard < HELD + 500:
            self.skipTest("needs %d descriptors" % (HELD + 500))
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, HELD + 500), hard))
        self.addCleanup(resource.setrlimit, resource.RLIMIT_NOFILE, (soft, hard))
        self.game = GameDirectory()
        self.addCleanup(self.game.cleanup)
        self.call = CallerSession(self.game)
        self.addCleanup(self.call.close)
        self.call.wait_for("Your Choice? >", row=20)
        self.web = WebView(self.game)
        self.addCleanup(self.web.close)

    def assert_web_view_up(self):
        self.assertIsNone(self.web.process.poll(), self.web.errors())
        self.assertEqual(self.web.get("")[0], 200)

    def assert_watcher_sees_the_call(self):
        self.call.settle()
        watcher = WebSocketClient(self.web.port, "live?node=1")
        try:
            expected = [self.call.row(r) for r in range(1, 26)]
            self.assertEqual(rows_of(watcher.messages(1.0)), expected)
        finally:
            watcher.close()

    def play_screens(self, rounds):
        """The caller goes through the help's pages and back, `rounds` times."""
        for _ in range(rounds):
            self.call.send("H\r")
            self.call.wait_for("Press", row=23)
            self.call.send("\r\r\r")
            self.call.wait_for("Your Choice? >", row=20)
            self.call.settle()

    def test_unknown_paths_and_huge_headers(self):
        for path in ["nope", "watch", "watch?node=x", "watch?node=-1", "live?node=1",
                     "../../etc/passwd", "%2e%2e/%2e%2e/etc/passwd", "top-ten/x", "a" * 3000]:
            status, _ = self.web.get(path)
            self.assertIn(status, (404, 0, 414, 431), path)
        for size in (8 * 1024, 200 * 1024):
            status, _ = self.web.get("", b"X-Big: " + b"a" * size + b"\r\n")
            self.assertNotEqual(status, 200, "a %d-byte header is refused" % size)
        with socket.create_connection(("127.0.0.1", self.web.port)) as endless:
            endless.sendall(b"GET / HTTP/1.1\r\n" + b"X: y\r\n" * 5000)
        self.assert_web_view_up()
        self.assert_watcher_sees_the_call()

    def test_thousands_held_malformed_and_never_read(self):
        rss_before = self.web.rss_kib()
        held = [WebSocketClient(self.web.port, "live?node=1") for _ in range(HELD)]
        self.addCleanup(lambda: [client.close() for client in held])
        self.play_screens(1)
        rss_held = self.web.rss_kib()
        print("\nvistrels-web RSS: %d KiB idle, %d KiB with %d WebSockets held" % (
            rss_before, rss_held, HELD), file=sys.stderr)
        self.assertLess(rss_held, MOST_RSS_KIB)
        self.assert_web_view_up()

        malformed = [
            b"\x81\x05hello",                                  # a client frame not masked
            b"\x8f\x80\x00\x00\x00\x00",                       # an unknown opcode
            b"\x81\xff" + struct.pack(">Q", 1 << 62) + b"\0\0\0\0",  # an absurd length
            b"\x81\x82\x00\x00\x00\x00\xff\xfe",               # text that is no UTF-8
            b"\x09\x80\x00\x00\x00\x00",                       # a fragmented control frame
            os.urandom(4096),
        ]
        for junk in malformed:
            client = WebSocketClient(self.web.port, "live?node=1")
            client.send_raw(junk)
            client.close()
        self.assert_web_view_up()

        # A watcher that never reads, with the smallest receive buffer, while the
        # call draws screen after screen.
        stuck = WebSocketClient(self.web.port, "live?node=1", receive_buffer=1024)
        self.addCleanup(stuck.close)
        self.play_screens(8)
        rss_stuck = self.web.rss_kib()
        print("vistrels-web RSS: %d KiB with a watcher that never reads" % rss_stuck,
              file=sys.stderr)
        self.assertLess(rss_stuck, MOST_RSS_KIB)
        self.assert_web_view_up()
        self.assert_watcher_sees_the_call()

        nobody = WebSocketClient(self.web.port, "live?node=7")
        self.assertEqual(nobody.messages(1.0), [{"end": "No call is live on node 7"}])
        nobody.close()

        for client in held[:HELD // 2]:
            client.close()
        time.sleep(0.5)
        self.assert_web_view_up()
        self.call.send("P\r")
        self.call.wait_for("[C]lue [G]uess", row=20)
        self.assert_watcher_sees_the_call()
        self.web.process.terminate()
        self.assertEqual(self.web.process.wait(timeout=10), 0, "stopped with watchers held")
        self.assertIsNone(self.call.process.poll(), "the call goes on without the web view")


if __name__ == "__main__":
    unittest.main()
