"""A DOOR32.SYS call as today's BBS packages make it: comm type 2, the
caller's socket handed to the door as an inherited descriptor (standard input
and output are elsewhere), the call reaching the menu and quitting, the
caller's screen read through pyte. The BBS side here speaks just enough
telnet to strip the door's commands from what it shows."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from caller_lines import Handle  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import (VISTRELS, GameDirectory, door32_sys_lines, write_config,  # noqa: E402
                        write_lines)
from session import CallerSession  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "ADA LOVELACE,Born in London in 1815,Daughter of a poet,Worked with Babbage,"
         "Wrote about the Engine,First programmer\n")


def door32_session(game, comm_type=2):
    """build/vistrels given the caller's socket by descriptor number."""
    def write_drop_file(handle):
        write_lines(game.file("node1/door32.sys"), door32_sys_lines(handle, comm_type=comm_type))
        write_config(game.file("door.cfg"), "node1/door32.sys")
    return CallerSession(game, command=[VISTRELS, "door.cfg"], line=Handle(write_drop_file),
                         strip_telnet=True)


class Door32Call(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.call = door32_session(self.game)

    def tearDown(self):
        self.call.close()
        self.game.cleanup()

    def test_telnet_handle_reaches_the_menu_and_quits(self):
        call = self.call
        call.wait_for("Your Choice? >", row=20)
        self.assertIn("Welcome to the Game of Vistrels v1.4", call.row(10))
        self.assertTrue(call.received.startswith(b"\xff"), "telnet is offered on the handle")
        call.send("Q\r")
        call.wait_for("Would you like to see the Top Ten List? [Y/n] >", row=11)
        call.send("n")
        self.assertEqual(call.wait_exit(), 0)
        self.assertIn("Thank you for using Vistrels", call.screen_text())
        self.assertEqual(self.game.read("node1/door32.sys").split(b"\r\n")[5], b"John Smith",
                         "DOOR32.SYS is not written back")
        self.assertFalse(os.path.exists(self.game.file("TREVANE.ERR")), "nothing to log")


if __name__ == "__main__":
    unittest.main()
