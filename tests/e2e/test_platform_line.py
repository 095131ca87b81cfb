"""The stdio line (what FOSSIL mode opens) in a real process: the line
driver echoes over a pty or pipes; the tests drop the connection, send
signals and check the terminal it leaves behind."""
import os
import pty
import select
import signal
import subprocess
import tempfile
import termios
import time
import unittest

from platform_helpers import driver, notes, wait_for_note

FOSSIL_ANSWER = str(0x1954)


def read_exactly(fd, count, timeout=3.0):
    data = b""
    deadline = time.monotonic() + timeout
    while len(data) < count and time.monotonic() < deadline:
        if select.select([fd], [], [], 0.05)[0]:
            data += os.read(fd, count - len(data))
    return data


class LineDriverTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="vistrels-line-")
        self.out = os.path.join(self.workdir, "notes")

    def start(self, **streams):
        process = subprocess.Popen([driver("line_driver"), self.out], stderr=subprocess.DEVNULL,
                                   start_new_session=True, **streams)
        self.addCleanup(_stop, process)
        self.assertEqual(wait_for_note(self.out, "open"), "open " + FOSSIL_ANSWER)
        return process

    def start_on_pty(self):
        master, slave = pty.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        before = termios.tcgetattr(slave)
        process = self.start(stdin=slave, stdout=slave)
        return process, master, slave, before

    def test_pty_is_raw_and_bytes_pass_unchanged_both_ways(self):
        _, master, slave, _ = self.start_on_pty()
        iflag, oflag, _, lflag, *_ = termios.tcgetattr(slave)
        self.assertFalse(lflag & (termios.ECHO | termios.ICANON | termios.ISIG))
        self.assertFalse(oflag & termios.OPOST)
        self.assertFalse(iflag & (termios.ICRNL | termios.INLCR | termios.IXON))
        payload = b"hi\r\n\xb3\xff\x00\x1b[6n"
        os.write(master, payload)
        self.assertEqual(read_exactly(master, len(payload)), payload)

    def test_close_and_open_keep_the_connection(self):
        _, master, _, _ = self.start_on_pty()
        os.write(master, b"R")
        self.assertEqual(wait_for_note(self.out, "reopen"), "reopen " + FOSSIL_ANSWER)
        self.assertEqual(read_exactly(master, 1), b"R")
        os.write(master, b"xyz")
        self.assertEqual(read_exactly(master, 3), b"xyz")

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
                process, _, slave, before = self.start_on_pty()
                self.assertNotEqual(termios.tcgetattr(slave), before)
                process.send_signal(number)
                self.assertEqual(process.wait(timeout=5), status)
                if note:
                    self.assertIn(note, notes(self.out)[-2])
                self.assertEqual(termios.tcgetattr(slave), before)

    def test_abort_puts_the_terminal_back(self):
        process, master, slave, before = self.start_on_pty()
        os.write(master, b"A")
        self.assertEqual(process.wait(timeout=5), -signal.SIGABRT)
        self.assertEqual(termios.tcgetattr(slave), before)

    def test_far_end_hanging_up_the_pty_is_a_lost_carrier(self):
        master, slave = pty.openpty()
        self.addCleanup(os.close, slave)
        process = self.start(stdin=slave, stdout=slave)
        os.close(master)
        self.assertEqual(process.wait(timeout=3), 0)
        self.assertEqual(notes(self.out)[-2], "carrier lost, event")

    def test_pipes_carry_bytes_and_end_of_input_is_seen_within_a_second(self):
        process = self.start(stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        process.stdin.write(b"abc\n")
        process.stdin.flush()
        self.assertEqual(read_exactly(process.stdout.fileno(), 4), b"abc\n")
        closed_at = time.monotonic()
        process.stdin.close()
        self.assertEqual(process.wait(timeout=3), 0)
        self.assertLess(time.monotonic() - closed_at, 1.0)
        self.assertEqual(notes(self.out)[-2], "carrier lost, event")

    def test_write_after_the_far_end_closed_does_not_kill_the_process(self):
        process = self.start(stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        process.stdout.close()
        process.stdin.write(b"x")
        process.stdin.flush()
        self.assertEqual(process.wait(timeout=3), 0)
        self.assertEqual(notes(self.out)[-2], "carrier lost, event")


def _stop(process):
    if process.poll() is None:
        process.kill()
        process.wait(timeout=5)
    for stream in (process.stdin, process.stdout):
        if stream and not stream.closed:
            try:
                stream.close()
            except BrokenPipeError:
                pass


if __name__ == "__main__":
    unittest.main()
