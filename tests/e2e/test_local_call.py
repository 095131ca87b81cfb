"""A LOCAL call under tmux: the sysop plays at the console through the main
menu, a puzzle and the help pages."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory  # noqa: E402
from sysop_side import LocalCall  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "MARIE CURIE,Born in Warsaw,Two Nobel Prizes,Discovered polonium,Studied radium,"
         "Famous Polish chemist\n")


class LocalConsoleCall(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.addCleanup(self.game.cleanup)
        self.call = LocalCall(self.game)
        self.addCleanup(self.call.close)
        self.tmux = self.call.tmux

    def test_menu_puzzle_and_help(self):
        t = self.tmux
        screen = t.wait_for("[P]lay [H]elp [C]olor [B]ulletin [Q]uit - Your Choice? >")
        rows = screen.split("\n")
        self.assertIn("Welcome to the Game of Vistrels v1.4", rows[9])
        self.assertIn("SysOp", rows[23], "the status line names the caller")
        self.assertIn("Vistrels v1.4", rows[23])

        t.text("P")
        t.keys("Enter")
        t.wait_for("The Vistrel Name is: > ***** *****")
        t.text("C")
        t.keys("Enter")
        screen = t.wait_for("Worth 100 Points - Clue 1 > BORN IN WARSAW")
        self.assertEqual(screen.split("\n")[6].index("Worth"), 18)

        t.text("H")
        t.keys("Enter")
        screen = t.wait_for("This choice will bring you into the playfield")
        self.assertIn("\u250c", screen, "the box's corner is drawn as a box-drawing glyph")
        t.keys("Enter")
        t.wait_for("This choice has brought you here to the finest")
        t.keys("Enter")
        t.wait_for("This choice will allow you to see what the")
        t.keys("Enter")
        t.wait_for("[C]lue [G]uess [H]elp [Q]uit to Menu - Your Choice? >")

        t.text("Q")
        t.keys("Enter")
        t.wait_for("[P]lay [H]elp [C]olor [B]ulletin [Q]uit - Your Choice? >")
        t.text("Q")
        t.keys("Enter")
        t.wait_for("Would you like to see the Top Ten List?")
        t.text("n")
        self.assertEqual(self.call.wait_exit(), 0)
        # The terminal's own screen is back, with the door's last words on it.
        t.wait_for("Returning you to DOS")


if __name__ == "__main__":
    unittest.main()
