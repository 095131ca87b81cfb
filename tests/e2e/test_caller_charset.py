"""The caller's character set: the help page's box shows the same glyphs on
a UTF-8 terminal (tmux and pyte in UTF-8, through a real telnet client) as
on a CP437 one (pyte reading CP437 on a pty); the automatic choice picks
each; a typed é, in UTF-8 or as CP437's 130, matches an answer holding 130."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory  # noqa: E402
from session import CallerSession  # noqa: E402
from telnet_session import TELNET, TelnetSession  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "André Ampère,Born in Lyon in 1775,Studied electricity,A unit bears his name,"
         "Wrote on electrodynamics,Measured in A\n")
BOX_TOP = "┌" + "─" * 73 + "┐"  # the help box spans columns 3 to 77
AUTO = {"VISTRELS_CHARSET": "auto"}


class CallerCharset(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.addCleanup(self.game.cleanup)
        with open(self.game.file("data.inf"), "rb") as clues:
            self.assertIn(b"Andr\x82 Amp\x8are", clues.read(), "the answer holds 130")

    def play(self, call, send, type_guess, check_help=lambda: None):
        call.wait_for("Your Choice? >", row=20)
        send("H\r")
        call.wait_for(BOX_TOP, row=3)
        self.assertEqual(call.row(3)[2:77], BOX_TOP)
        self.assertEqual(call.row(17)[2:77], "└" + "─" * 73 + "┘")
        check_help()
        send("\r")
        call.wait_for("Your Choice? >", row=20)
        send("Q\r")
        call.wait_for("Your Choice? >", row=20)
        send("P\r")
        call.wait_for("[C]lue [G]uess", row=20)
        send("G\r")
        call.wait_for("Your Guess? >", row=15)
        type_guess()
        call.wait_for("Your Guess? > andré ampère", row=15)
        send("\r")
        call.wait_for("You just won: > 100 Points!", row=18)

    @unittest.skipUnless(TELNET, "inetutils-telnet is not installed (scripts/deps.sh)")
    def test_utf8_terminal_through_telnet_is_found_and_shown_the_same_glyphs(self):
        call = TelnetSession(self.game, encoding="utf-8", env=AUTO)
        self.addCleanup(call.close)

        def send(keys):  # text, then Enter
            if keys[:-1]:
                call.type(keys[:-1])
            call.press("Enter")
        def tmux_shows_the_box():
            rows = call.tmux.rows()
            self.assertEqual(rows[2][2:77], BOX_TOP, "tmux, in UTF-8, shows the box too")
        self.play(call, send, lambda: call.type("andré ampère"), tmux_shows_the_box)
        self.assertIn("é", call.received.decode("utf-8"), "the probe went out as UTF-8")
        self.assertIn(b"\xe2\x94\x8c", call.received, "the box corner as UTF-8")
        self.assertNotIn(b"\xda", call.received, "no raw CP437 after the choice")
        self.assertIn("You just won: > 100 Points!", call.tmux.capture(), "tmux shows it too")

    def test_cp437_terminal_is_found_and_types_cp437(self):
        call = CallerSession(self.game, env=AUTO)
        self.addCleanup(call.close)
        self.play(call, call.send, lambda: call.send(b"andr\x82 amp\x8are"))
        self.assertIn(b"\xda" + b"\xc4" * 73 + b"\xbf", call.received, "the box in CP437 bytes")


if __name__ == "__main__":
    unittest.main()
