"""The stdio line (what FOSSIL mode opens) in a real process: the line
driver echoes over a pty or pipes; the tests drop the connection, send
signals and check the terminal it leaves behind."""
import os
import signal
import tempfile
import termios
import time
import unittest

from platform_helpers import driver, notes, wait_for_note
from caller_lines import Pipes, Pty
from diagnosis import DoorTest
from game_files import GameFiles
from session import CallerSession

FOSSIL_ANSWER = str(0x1954)


class LineDriverTest(DoorTest):
    def setUp(self):
        self.workdir = GameFiles(tempfile.mkdtemp(prefix="vistrels-line-"))
        self.addCleanup(self.workdir.cleanup)
        self.out = self.workdir.file("notes")

    def start(self, line):
        call = CallerSession(self.workdir, command=[driver("line_driver"), self.out], line=line,
                             screen=False, answers=False)
        self.addCleanup(call.close)
        self.assertEqual(wait_for_note(self.out, "open"), "open " + FOSSIL_ANSWER)
        return call

    def start_on_pty(self):
        return self.start(Pty(keep_slave=True))

    def assert_echoed(self, call, data):
        call.wait_for(data)
        self.assertEqual(bytes(call.received), data)

    def test_pty_is_raw_and_bytes_pass_unchanged_both_ways(self):
        call = self.start_on_pty()
        iflag, oflag, _, lflag, *_ = termios.tcgetattr(call.slave)
        self.assertFalse(lflag & (termios.ECHO | termios.ICANON | termios.ISIG))
        self.assertFalse(oflag & termios.OPOST)
        self.assertFalse(iflag & (termios.ICRNL | termios.INLCR | termios.IXON))
        payload = b"hi\r\n\xb3\xff\x00\x1b[6n"
        call.send(payload)
        self.assert_echoed(call, payload)

    def test_close_and_open_keep_the_connection(self):
        call = self.start_on_pty()
        call.send(b"R")
        self.assertEqual(wait_for_note(self.out, "reopen"), "reopen " + FOSSIL_ANSWER)
        self.assert_echoed(call, b"R")
        call.send(b"xyz")
        self.assert_echoed(call, b"Rxyz")

    def test_signals_end_the_call_and_put_the_terminal_back(self):
        cases = [  # signal, exit status, what the driver saw
            (signal.SIGTERM, 0, "carrier lost"),
            (signal.SIGHUP, 0, "carrier lost"),
            (signal.SIGINT, 0, "carrier lost"),
            (signal.SIGQUIT, 0, "carrier lost"),
        ]
        for number, status, note in cases:
            with self.subTest(signal=number.name):
                if os.path.exists(self.out):
                    os.remove(self.out)
                call = self.start_on_pty()
                self.assertNotEqual(termios.tcgetattr(call.slave), call.settings_before)
                call.process.send_signal(number)
                self.assertEqual(call.wait_end(), status)
                if note:
                    self.assertIn(note, notes(self.out)[-2])
                self.assertEqual(termios.tcgetattr(call.slave), call.settings_before)

    def test_abort_puts_the_terminal_back(self):
        call = self.start_on_pty()
        call.send(b"A")
        self.assertEqual(call.wait_end(), -signal.SIGABRT)
        self.assertEqual(termios.tcgetattr(call.slave), call.settings_before)

    def test_far_end_hanging_up_the_pty_is_a_lost_carrier(self):
        call = self.start_on_pty()
        call.hang_up()
        self.assertEqual(call.wait_end(), 0)
        self.assertEqual(notes(self.out)[-2], "carrier lost, event")

    def test_pipes_carry_bytes_and_end_of_input_is_seen_within_a_second(self):
        call = self.start(Pipes())
        call.send(b"abc\n")
        self.assert_echoed(call, b"abc\n")
        closed_at = time.monotonic()
        call.line.end_input()
        self.assertEqual(call.wait_end(), 0)
        self.assertLess(time.monotonic() - closed_at, 1.0)
        self.assertEqual(notes(self.out)[-2], "carrier lost, event")

    def test_write_after_the_far_end_closed_does_not_kill_the_process(self):
        call = self.start(Pipes())
        call.line.stop_reading()
        call.send(b"x")
        self.assertEqual(call.wait_end(), 0)
        self.assertEqual(notes(self.out)[-2], "carrier lost, event")


if __name__ == "__main__":
    unittest.main()
