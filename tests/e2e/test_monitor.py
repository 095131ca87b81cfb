"""vistrels-monitor watching a remote call on a pty: the list of nodes, the
sysop screen with both status rows, the sysop keys, chat, detach and F8; a
monitor of another user refused; every way out hands the drop file back."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import BINARY_DIR, GameDirectory  # noqa: E402
from session import CallerSession  # noqa: E402
from sysop_side import chat  # noqa: E402
from tmux_session import Tmux  # noqa: E402

MONITOR = os.path.join(BINARY_DIR, "vistrels-monitor")
CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "NIKOLA TESLA,Born in Smiljan,Worked for Edison once,Alternating current,"
         "Coil named after him,An electric car brand\n")


class MonitoredCall(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.addCleanup(self.game.cleanup)
        self.drop_file_inode = os.stat(self.game.file("door.sys")).st_ino
        # The monitor's pane, 80 x 26: the PC screen and its own line.
        self.tmux = Tmux(80, 26)
        self.addCleanup(self.tmux.kill)
        self.call = CallerSession(self.game, sysop=self.tmux)
        self.addCleanup(self.call.close)
        self.call.wait_for("Your Choice? >", row=20)

    def start_monitor(self, *args):
        """vistrels-monitor in the pane."""
        self.tmux.start(" ".join([MONITOR, *args]), cwd=self.game.path,
                        env={"TERM": "screen-256color"})
        return self.tmux

    def row(self, row):
        return self.tmux.rows()[row - 1]

    def assert_drop_file_written_back(self, carrier_lost=False):
        if carrier_lost:
            self.assertEqual(self.call.wait_end(), 0)
        else:
            self.assertEqual(self.call.wait_exit(), 0)
        self.assertNotEqual(os.stat(self.game.file("door.sys")).st_ino, self.drop_file_inode,
                            "the drop file was written back (through a new file)")
        lines = self.game.read("door.sys").decode("cp437").split("\n")
        self.assertEqual(lines[9], "JOHN SMITH")
        self.assertFalse(os.path.exists(self.game.file("run/node1.sock")),
                         "the socket goes with the call")

    def test_list_watch_keys_chat_detach_and_kick(self):
        call, t = self.call, self.start_monitor()
        t.wait_for("JOHN SMITH")
        listed = next(line for line in t.rows() if "JOHN SMITH" in line)
        self.assertEqual(listed.split()[0], "1", "the node")
        self.assertIn("At the main menu", listed)

        t.keys("Enter")
        self.tmux.wait_row(26, "Ctrl-] detaches")
        self.tmux.wait_row(24, "JOHN SMITH")
        self.assertEqual(self.row(24)[:2], "1 ", "the node on the status row")
        time_left = int(self.row(25)[69:73])
        t.keys("Up")
        self.tmux.wait_row(25, "%3d" % (time_left + 5))
        t.keys("Right")
        self.tmux.wait_row(25, "Sec(0)=51")
        t.keys("Home")
        self.tmux.wait_row(25, "F10=Chat")
        printer = self.row(25)[11]
        t.keys("F3")
        self.tmux.wait_row(25, "F3=Print[%s]" % ("N" if printer == "Y" else "Y"))
        t.keys("Home")
        self.tmux.wait_row(25, "HOME=Help")

        chat(call, t)
        call.send("\r")  # the continue prompt after the chat
        call.wait_for("Your Choice? >", row=20)

        t.keys("F5")
        self.tmux.wait_row(26, "F5 (shell) is refused over the monitor")
        self.assertNotIn("Sysop has exited to DOS", call.screen_text())

        t.keys("C-]")
        t.wait_for("live calls in")
        t.wait_for("JOHN SMITH")
        call.send("H\r")  # the call goes on without the monitor
        call.wait_for("Press", row=23)
        self.assertIsNone(call.process.poll())
        call.send("\r")

        t.keys("Enter")
        self.tmux.wait_row(26, "Ctrl-] detaches")
        t.keys("F8")
        call.wait_for("Thank you for using")
        self.assert_drop_file_written_back()
        t.wait_for("The call has ended")

    def test_carrier_loss_with_a_monitor_attached(self):
        t = self.start_monitor("1")
        self.tmux.wait_row(24, "JOHN SMITH")
        self.call.hang_up()
        self.assert_drop_file_written_back(carrier_lost=True)
        self.assertTrue(t.wait_dead(), "a monitor started on a node ends with the call")

    def test_time_used_up_from_the_monitor(self):
        t = self.start_monitor("1")
        self.tmux.wait_row(24, "JOHN SMITH")
        for _ in range(12):  # 60 minutes taken away
            t.keys("Down")
        self.call.wait_for("Sorry, but your time has expired!")
        self.assert_drop_file_written_back()

    def test_another_user_is_refused(self):
        if os.geteuid() != 0 or not shutil.which("setpriv"):
            self.skipTest("needs root and setpriv to run a monitor as nobody")
        os.chmod(self.game.path, 0o755)  # only the run directory stands in the way
        binary_dir = tempfile.mkdtemp(prefix="vistrels-monitor-")
        try:
            os.chmod(binary_dir, 0o755)
            binary = shutil.copy(MONITOR, binary_dir)
            as_nobody = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                         binary, "--run-dir", self.game.file("run"), "1"]
            done = subprocess.run(as_nobody, capture_output=True, text=True, timeout=10,
                                  env={"TERM": "dumb", "PATH": os.environ["PATH"]})
        finally:
            shutil.rmtree(binary_dir)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("only the door's user or root may watch a call", done.stderr)
        self.assertIsNone(self.call.process.poll(), "the call goes on")


if __name__ == "__main__":
    unittest.main()
