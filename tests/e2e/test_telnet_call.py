"""A whole game through a real telnet client (inetutils telnet in tmux) on a
socket handed to the door: character mode from the first byte, no double
echo, Backspace and Enter as typed, cursor keys ignored in a guess, and the
caller's screen, read through pyte, the same as on a pty call at every step."""
import os
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory  # noqa: E402
from session import CallerSession  # noqa: E402
from waits import WAIT  # noqa: E402
from telnet_session import TELNET, TelnetSession  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "ADA LOVELACE,Born in London in 1815,Daughter of a poet,Worked with Babbage,"
         "Wrote about the Engine,First programmer\n")

# A whole game: (keys typed, text then awaited, its row). "\r" is Enter,
# "\b" Backspace, ESC [ D the Left and ESC [ A the Up cursor key, which a
# guess ignores. The "x" step is a lone key with no Enter.
GAME = [
    ("", "Your Choice? >", 20),
    ("P\r", "[C]lue [G]uess [H]elp [Q]uit to Menu - Your Choice? >", 20),
    ("C\r", "Worth 100 Points - Clue 1 > BORN IN LONDON IN 1815", 7),
    ("C\r", "Worth  80 Points - Clue 2 > DAUGHTER OF A POET", 8),
    ("G\r", "Your Guess? >", 15),
    ("adx\b\x1b[Da\x1b[A lovelace", "Your Guess? > ada lovelace", 15),
    ("\r", "You just won: > 80 Points!", 18),
    ("x", "[C]lue [G]uess [H]elp [Q]uit to Menu - Your Choice? >", 20),
    ("Q\r", "[P]lay [H]elp [C]olor [B]ulletin [Q]uit - Your Choice? >", 20),
    ("Q\r", "Would you like to see the Top Ten List? [Y/n] >", 11),
    ("y", "John Smith", 4),
]


def cell_look(c):
    # pyte gives a blank it never wrote default colours even after a clear
    # in black, and the client's banner wrote some: a blank is its background.
    if c.data == " ":
        return (" ", "black" if c.bg == "default" else c.bg)
    return (c.data, c.fg, c.bg, c.bold)


def cells(call):
    """Rows 1-23, each cell as it looks; the top ten's "Last updated on ...
    at HH:MM" loses its time, which the two calls need not share."""
    rows = [[cell_look(call.cell(r, col)) for col in range(1, 81)] for r in range(1, 24)]
    for r, row in enumerate(rows):
        text = call.row(r + 1)
        if "Last updated on" in text:
            at = text.index(" at ", text.index("Last updated on")) + 4
            row[at:at + 5] = [("time",)] * 5
    return rows


def cells_once_like(call, expected):
    """The caller's cells once they are the expected ones (the rest of a
    screen may follow the awaited text), or as they are after WAIT seconds."""
    deadline = time.monotonic() + WAIT
    while cells(call) != expected and time.monotonic() < deadline:
        call.pump(0.05)
    return cells(call)


NAMED_KEYS = {"\r": "Enter", "\b": "BSpace", "\x1b[D": "Left", "\x1b[A": "Up"}


def type_on_telnet(call, keys):
    for name in NAMED_KEYS:
        keys = keys.replace(name, "\0%s\0" % name)
    for part in keys.split("\0"):
        if part in NAMED_KEYS:
            call.press(NAMED_KEYS[part])
        elif part:
            call.type(part)


def play_on_pty():
    """The caller's screen after each step of GAME on a pty call."""
    game = GameDirectory(CLUES)
    try:
        with CallerSession(game, env={"VISTRELS_ANSI_WAIT": "1"}) as call:
            screens = []
            for keys, text, row in GAME:
                call.send(keys)
                call.wait_for(text, row=row)
                call.settle()
                screens.append(cells(call))
            call.send("\r")
            call.wait_exit()
            return screens
    finally:
        game.cleanup()


@unittest.skipUnless(TELNET, "inetutils-telnet is not installed (scripts/deps.sh)")
class TelnetCall(DoorTest):
    @classmethod
    def setUpClass(cls):
        cls.pty_screens = play_on_pty()

    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.addCleanup(self.game.cleanup)

    def test_whole_game_on_a_socket_as_standard_input(self):
        self.play_whole_game(TelnetSession(self.game))

    def test_whole_game_on_a_door32_sys_telnet_handle(self):
        self.play_whole_game(TelnetSession(self.game, door32=True))

    def play_whole_game(self, call):
        pty_screens = self.pty_screens
        self.addCleanup(call.close)
        for step, (keys, text, row) in enumerate(GAME):
            type_on_telnet(call, keys)
            call.wait_for(text, row=row)
            if keys.startswith("adx"):
                pane = call.tmux.rows()
                self.assertEqual(pane[14].rstrip(), "                  Your Guess? > ada lovelace",
                                 "each key echoed once, by the door only")
            got = cells_once_like(call, pty_screens[step])
            diffs = [(r + 1, c + 1, got[r][c], pty_screens[step][r][c]) for r in range(23)
                     for c in range(80) if got[r][c] != pty_screens[step][r][c]]
            self.assertEqual(diffs[:5], [], "screen after step %d" % step)
        call.press("Enter")
        self.assertEqual(call.wait_exit(), 0)
        scores = self.game.read("wexlan.usr")
        self.assertEqual(struct.unpack("<i", scores[25:29])[0], 80)


if __name__ == "__main__":
    unittest.main()
