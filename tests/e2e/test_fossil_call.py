"""A FOSSIL-mode call as a BBS makes it: DOOR.SYS, the caller on a pty,
played to a win and a quit, the caller's screen read through pyte."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory  # noqa: E402
from session import CallerSession  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "ADA LOVELACE,Born in London in 1815,Daughter of a poet,Worked with Babbage,"
         "Wrote about the Engine,First programmer\n")


class FossilCall(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.call = CallerSession(self.game)

    def tearDown(self):
        self.call.close()
        self.game.cleanup()

    def test_win_and_quit(self):
        call = self.call
        call.wait_for("Your Choice? >", row=20)
        self.assertIn("Welcome to the Game of Vistrels v1.4", call.row(10))

        call.send("P\r")
        call.wait_for("Your score is > 0", row=3)
        call.wait_for("The Vistrel Name is: > *** ********", row=5)
        call.wait_for("[C]lue [G]uess [H]elp [Q]uit to Menu - Your Choice? >", row=20)
        self.assertTrue(call.row(5).strip().startswith("The Vistrel Name is:"))

        call.send("C\r")
        call.wait_for("Worth 100 Points - Clue 1 > BORN IN LONDON IN 1815", row=7)
        self.assertEqual(call.row(7).index("Worth"), 18, "clues start in column 19")
        self.assertEqual(call.cell(7, 19).fg, "cyan")
        call.send("C\r")
        call.wait_for("Worth  80 Points - Clue 2 > DAUGHTER OF A POET", row=8)

        call.send("G\r")
        call.wait_for("Guesses Left are > 3", row=13)
        call.wait_for("Your Guess? >", row=15)
        call.send("ada lovelace\r")
        call.wait_for("You just won: > 80 Points!", row=18)
        # pyte keeps no blink, so the bytes tell: blink is turned on just before.
        self.assertRegex(call.received, rb"\x1b\[[0-9;]*\b5\b[0-9;]*mYou just won: > ",
                         "the win message blinks")
        won = call.cell(18, call.row(18).index("You just won") + 1)
        self.assertEqual((won.fg, won.bold), ("red", True), "in light red")
        call.send("\r")
        call.wait_blank(18)
        call.wait_blank(7)  # the new puzzle cleared the clues
        call.wait_for("Your Choice? >", row=20)

        call.send("Q\r")
        call.wait_for("[P]lay [H]elp [C]olor [B]ulletin [Q]uit - Your Choice? >", row=20)
        call.send("Q\r")
        call.wait_for("Would you like to see the Top Ten List? [Y/n] >", row=11)
        call.send("y")
        call.wait_for("Vistrels Top Ten Scores", row=1)
        call.wait_for("John Smith", row=4)
        call.send("\r")
        self.assertEqual(call.wait_exit(), 0)
        self.assertIn("Thank you for using Vistrels", call.screen_text())

        door_sys = self.game.read("door.sys").decode("cp437").split("\n")
        self.assertEqual(len(door_sys), 33, "33 lines back, LF ends as read")  # 32 + final ""
        self.assertGreaterEqual(int(door_sys[18]), 58)  # line 19: time left of 60
        self.assertLessEqual(int(door_sys[18]), 60)
        self.assertEqual(door_sys[9], "JOHN SMITH")

        scores = self.game.read("wexlan.usr")
        self.assertEqual(len(scores), 29)
        self.assertEqual(scores[:25].decode().rstrip(), "JOHN SMITH")
        self.assertEqual(struct.unpack("<i", scores[25:29])[0], 80)

        plain = self.game.read("Wexlan.BLT").decode("cp437").split("\r\n")
        self.assertIn("Vistrels Top Ten Scores", plain[0])
        self.assertIn(" 1. John Smith", plain[3])
        self.assertTrue(plain[3].rstrip().endswith("80"))
        colour = self.game.read("WexlanG.BLT")
        self.assertIn(b"\x1b[1;31;40m\x1b[11C 1. John Smith", colour)


if __name__ == "__main__":
    unittest.main()
