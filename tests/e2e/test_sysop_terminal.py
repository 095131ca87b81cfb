"""A remote FOSSIL call with the sysop's screen on a tmux pane: chat, the
shell and the time keys, seen from both sides."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory  # noqa: E402
from session import CallerSession  # noqa: E402
from sysop_side import SysopTerminal, chat  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "NIKOLA TESLA,Born in Smiljan,Worked for Edison once,Alternating current,"
         "Coil named after him,An electric car brand\n")

LIGHT_GREEN = re.compile(r"\x1b\[(?:[0-9;]*;)?(?:1;)?(?:92|32)(?:;[0-9;]*)?m")


class SysopOnTmux(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.addCleanup(self.game.cleanup)
        self.tmux = SysopTerminal(self.game)
        self.addCleanup(self.tmux.kill)
        self.call = CallerSession(self.game, env=self.tmux.env, sysop=self.tmux)
        self.addCleanup(self.call.close)

    def green_text_in_pane(self, text):
        """True when the pane shows text with a light green colour in force."""
        for line in self.tmux.capture(escapes=True).split("\n"):
            at = line.find(text[0])
            plain = re.sub(r"\x1b\[[0-9;]*m", "", line)
            if text in plain and LIGHT_GREEN.search(line[:max(at, 0) + 1] if at >= 0 else line):
                return True
        return False

    def test_chat_shell_and_time(self):
        call, t = self.call, self.tmux
        call.wait_for("Your Choice? >", row=20)
        t.wait_for("Your Choice? >")
        call.send("P\r")
        call.wait_for("[C]lue [G]uess", row=20)
        call.send("G\r")
        call.wait_for("Your Guess? >", row=15)
        call.send("NIK")
        call.wait_for("Your Guess? > NIK", row=15)

        status = t.capture().split("\n")
        time_left = int(status[24][69:73])
        t.keys("Up")
        t.wait_for("%3d" % (time_left + 5))
        self.assertEqual(int(t.capture().split("\n")[24][69:73]), time_left + 5)

        def both_lines_are_light_green():
            for text in ("hello sysop", "hi caller"):
                row = next(r for r in range(1, 24) if text in call.row(r))
                column = call.row(row).index(text) + 1
                self.assertEqual(call.cell(row, column).fg, "green")
                self.assertTrue(call.cell(row, column).bold, "light green is bold green")
            self.assertTrue(self.green_text_in_pane("hello sysop"))
            self.assertTrue(self.green_text_in_pane("hi caller"))
        chat(call, t, both_lines_are_light_green)
        call.send("\r")  # the continue prompt after the chat
        call.wait_for("Your Guess? > NIK", row=15)
        t.wait_for("Your Guess? > NIK")

        t.keys("F5")
        call.wait_for("Sysop has exited to DOS ...")
        t.text("echo shell-$((6*7))")
        t.keys("Enter")
        t.wait_for("shell-42")
        t.text("exit")
        t.keys("Enter")
        call.wait_for("I'm back. Thanks for waiting!")
        call.send("\r")
        call.wait_for("Your Guess? > NIK", row=15)
        call.wait_for("[C]lue [G]uess", row=20)
        call.send("OLA TESLA\r")
        call.wait_for("You just won: > 100 Points!", row=18)


if __name__ == "__main__":
    unittest.main()
