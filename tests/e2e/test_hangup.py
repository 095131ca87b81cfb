"""The caller hangs up: the door notices at once, keeps the points won and
hands the drop file back before the BBS's SIGTERM would follow."""
import os
import signal
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory  # noqa: E402
from session import CallerSession  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "ALAN TURING,Born in London in 1912,Ran a marathon in 2h46,Worked at Bletchley Park,"
         "Broke the Enigma,Father of computing\n")


class HangUp(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.drop_file_inode = os.stat(self.game.file("door.sys")).st_ino
        self.call = CallerSession(self.game)

    def tearDown(self):
        self.call.close()
        self.game.cleanup()

    def win_a_puzzle(self):
        call = self.call
        call.wait_for("Your Choice? >", row=20)
        call.send("P\r")
        call.wait_for("[C]lue [G]uess", row=20)
        call.send("G\r")
        call.wait_for("Your Guess? >", row=15)
        call.send("ALAN TURING\r")
        call.wait_for("You just won: > 100 Points!", row=18)

    def assert_call_handed_back(self, ended_at):
        code = self.call.wait_end()
        self.assertEqual(code, 0)
        self.assertLess(time.time() - ended_at, 2.0, "noticed within a couple of seconds")
        self.assertNotEqual(os.stat(self.game.file("door.sys")).st_ino, self.drop_file_inode,
                            "the drop file was written back (through a new file)")
        lines = self.game.read("door.sys").decode("cp437").split("\n")
        self.assertEqual(lines[9], "JOHN SMITH")
        scores = self.game.read("wexlan.usr")
        self.assertEqual(struct.unpack("<i", scores[25:29])[0], 100, "the points were kept")

    def test_far_end_closing_is_a_lost_carrier(self):
        self.win_a_puzzle()
        self.call.hang_up()
        self.assert_call_handed_back(time.time())

    def test_sigterm_ends_the_call_the_same_way(self):
        self.win_a_puzzle()
        self.call.process.send_signal(signal.SIGTERM)
        self.assert_call_handed_back(time.time())


if __name__ == "__main__":
    unittest.main()
