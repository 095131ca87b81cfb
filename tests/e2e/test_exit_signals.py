"""The ways a BBS ends a door with signals: SIGHUP and SIGTERM (a few
seconds apart, or all at once), SIGINT and SIGQUIT, during the sysop's
shell, in a local call; and a file-size limit. Each call ends in order:
exit 0, the drop file written back, the points won kept and the top ten
agreeing with the score file, the pty given back as it was found."""
import fcntl
import os
import signal
import sys
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory, leftover_temporaries, score_records, top_ten  # noqa: E402
from session import CallerSession  # noqa: E402
from sysop_side import LocalCall, SysopTerminal  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "GRACE HOPPER,Born in New York,Rear admiral,Found a moth in a relay,"
         "Wrote the first compiler,Amazing Grace\n")


def win_a_puzzle(send, wait_for):
    wait_for("Your Choice? >")
    send("P")
    send("\r")
    wait_for("[C]lue [G]uess")
    send("G")
    send("\r")
    wait_for("Your Guess? >")
    send("GRACE HOPPER")
    send("\r")
    wait_for("You just won: > 100 Points!")


class EndedCall(DoorTest):
    def assert_ended_in_order(self, game, name, code, drop_file_inode=None):
        self.assertEqual(code, 0, "the exit status")
        self.assertEqual(score_records(game.file("wexlan.usr")).get(name), 100,
                         "the points were kept")
        self.assertEqual(top_ten(game.path).get(name.upper()), 100,
                         "the top ten agrees with the score file")
        self.assertEqual(leftover_temporaries(game.path), [])
        if drop_file_inode is not None:
            self.assertNotEqual(os.stat(game.file("door.sys")).st_ino, drop_file_inode,
                                "the drop file was written back")
            self.assertEqual(game.read("door.sys").decode("cp437").split("\n")[9], name)


class RemoteCallSignals(EndedCall):
    def run_call(self, signals, gap=0.001, controlling=False, hang_up_first=False):
        game = GameDirectory(CLUES)
        self.addCleanup(game.cleanup)
        inode = os.stat(game.file("door.sys")).st_ino
        call = CallerSession(game, controlling=controlling)
        self.addCleanup(call.close)
        slave = os.open(call.slave_name, os.O_RDWR | os.O_NOCTTY)
        self.addCleanup(os.close, slave)
        win_a_puzzle(call.send, call.wait_for)
        if hang_up_first:
            call.hang_up()
        for number in signals:
            call.process.send_signal(number)
            time.sleep(gap)
        ended_at = time.time()
        code = call.wait_end()
        self.assertLess(time.time() - ended_at, 3.0)
        self.assert_ended_in_order(game, "JOHN SMITH", code, inode)
        if not hang_up_first:
            self.assertEqual(termios.tcgetattr(slave), call.settings_before,
                             "the pty is as it was found")

    def test_interrupt_and_quit_end_the_call_as_sigterm_does(self):
        for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM):
            with self.subTest(signal=number.name):
                self.run_call([number])

    def test_hang_up_then_terminate_at_once_still_writes_everything_back(self):
        self.run_call([signal.SIGHUP, signal.SIGTERM, signal.SIGHUP, signal.SIGTERM])

    def test_bbs_sighup_a_millisecond_after_the_line_drops(self):
        # The pty is the door's controlling terminal: its hang-up sends the
        # kernel's SIGHUP, and the BBS's own follows.
        self.run_call([signal.SIGHUP], controlling=True, hang_up_first=True)


class ShellSignals(EndedCall):
    def test_hang_up_during_the_sysops_shell_ends_the_shell_and_the_call(self):
        game = GameDirectory(CLUES)
        self.addCleanup(game.cleanup)
        inode = os.stat(game.file("door.sys")).st_ino
        tmux = SysopTerminal(game)
        self.addCleanup(tmux.kill)
        call = CallerSession(game, sysop=tmux, env={**tmux.env, "PS1": "sysop-shell$ "})
        self.addCleanup(call.close)
        win_a_puzzle(call.send, call.wait_for)
        tmux.keys("F5")
        call.wait_for("Sysop has exited to DOS ...")
        tmux.wait_for("sysop-shell$")
        call.process.send_signal(signal.SIGHUP)
        time.sleep(0.3)
        call.process.send_signal(signal.SIGTERM)
        ended_at = time.time()
        code = call.wait_end()
        self.assertLess(time.time() - ended_at, 5.0)
        self.assert_ended_in_order(game, "JOHN SMITH", code, inode)


class LocalCallSignals(EndedCall):
    def test_a_local_call_ended_by_a_signal_keeps_the_sysops_points(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                game = GameDirectory(CLUES)
                self.addCleanup(game.cleanup)
                call = LocalCall(game)
                self.addCleanup(call.close)
                win_a_puzzle(call.tmux.text, call.tmux.wait_for)
                os.kill(call.pid(), number)
                code = call.wait_exit()
                name = next(iter(score_records(game.file("wexlan.usr"))))
                self.assert_ended_in_order(game, name, code)
                call.tmux.wait_for("Returning you to DOS")


class FileSizeLimit(EndedCall):
    def test_a_file_size_limit_is_a_reported_write_failure(self):
        game = GameDirectory(CLUES)
        self.addCleanup(game.cleanup)
        drop_file = game.read("door.sys")
        call = CallerSession(game, file_size_limit=200, keep_slave=True)
        self.addCleanup(call.close)
        slave = call.slave
        flags_before = fcntl.fcntl(slave, fcntl.F_GETFL) & ~os.O_NONBLOCK
        win_a_puzzle(call.send, call.wait_for)
        call.send("\r")  # the continue prompt after the win
        call.wait_for("[C]lue [G]uess", row=20)
        call.send("Q\r")
        call.wait_for("[B]ulletin", row=20)
        call.send("Q\r")
        code = call.wait_exit()
        self.assertEqual(code, 6, "the status of a call that met a failure")
        self.assertEqual(call.process.returncode, 6, "not killed by SIGXFSZ")
        self.assertTrue(os.path.exists(game.file("TREVANE.ERR")), "the failure was logged")
        written = game.read("door.sys")
        self.assertNotEqual(written, drop_file, "the drop file is written back after the failure")
        self.assertTrue(written.endswith(b"\n"), "and whole")
        self.assertEqual(leftover_temporaries(game.path), [])
        self.assertEqual(termios.tcgetattr(slave), call.settings_before)
        self.assertEqual(fcntl.fcntl(slave, fcntl.F_GETFL), flags_before,
                         "not left non-blocking")


if __name__ == "__main__":
    unittest.main()
