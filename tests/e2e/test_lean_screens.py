"""The lean output stage leaves the caller's screen as the door's own bytes
would: a whole scripted call played twice side by side, lean and with
VISTRELS_LEAN_OUTPUT=off, its two pyte screens compared (every cell's look,
a blank by its background, and the cursor) each time the door has drawn its
screen; for an ANSI caller in CP437 and in UTF-8 and a caller without ANSI."""
import codecs
import os
import sys
import time
import unittest

import pyte

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../support"))
from pyte_compare import Terminal  # noqa: E402
from session import AnsiTerminal, CallerSession, GameDirectory  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "ADA LOVELACE,Born in London in 1815,Daughter of a poet,Worked with Babbage,"
         "Wrote about the Engine,First programmer\n")
# The menu, the help pages, colour off and on, a puzzle with two clues, a
# wrong guess mended with backspaces, a win, the top ten and the way out.
# Each step: the keys, and a text the screen shows once the door waits (the
# ANSI probe's wait is long), or None to wait for the door to go quiet.
ANSI_STEPS = [("", "Your Choice? >")] + [(keys, None) for keys in (
    "H\r", "\r", "\r", "\r", "C\r", "C\r", "P\r", "C\r", "C\r", "G\r", "ada lovx\b\belace\r", "\r",
    "Q\r", "Q\r", "y", "\r")]
PLAIN_STEPS = [("", "Press (ENTER) to Continue"), ("\r", "Top Ten List?"), ("n", None)]
QUIET = 0.25  # seconds without a byte after which the door is waiting


class BbsTerminal(Terminal, AnsiTerminal):
    """An 80x25 ANSI terminal that answers the probe, erases the whole
    display in the current background and keeps blink (pyte_compare)."""


class Caller(CallerSession):
    """A caller on a pty whose terminal may not answer the ANSI probe, and
    may read UTF-8 (shown to pyte as the CP437 it stands for)."""

    def __init__(self, game, lean, answers, utf8):
        env = {} if lean else {"VISTRELS_LEAN_OUTPUT": "off"}
        if utf8:
            env["VISTRELS_CHARSET"] = "utf8"
        self.utf8 = codecs.getincrementaldecoder("utf-8")() if utf8 else None
        super().__init__(game, env=env)
        reply = (lambda data: os.write(self.master, data)) if answers else (lambda data: None)
        self.terminal = BbsTerminal(reply)
        self.stream = pyte.Stream(self.terminal)

    def shown(self, data):
        if self.utf8 is None:
            return data
        return self.utf8.decode(data).encode("cp437")


def looks(cell):
    if cell.data == " " and not cell.reverse:
        return (" ", cell.bg)
    return (cell.data, cell.fg, cell.bg, cell.bold, cell.strikethrough, cell.reverse)


def screen(call):
    terminal = call.terminal
    cells = [[looks(terminal.buffer[row][column]) for column in range(terminal.columns)]
             for row in range(terminal.lines)]
    return cells, (terminal.cursor.y + 1, terminal.cursor.x + 1)


def settle(calls, timeout=10.0):
    """Reads until neither door has sent anything for a while."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        before = [len(call.received) for call in calls]
        for call in calls:
            call.pump(QUIET / len(calls))
        if [len(call.received) for call in calls] == before:
            return


def difference(lean, legacy):
    (lean_cells, lean_cursor), (legacy_cells, legacy_cursor) = screen(lean), screen(legacy)
    for row, (a_row, b_row) in enumerate(zip(lean_cells, legacy_cells)):
        for column, (a, b) in enumerate(zip(a_row, b_row)):
            if a != b:
                return "row %d column %d: %r lean, %r the door's own" % (row + 1, column + 1, a, b)
    if lean_cursor != legacy_cursor:
        return "cursor %s lean, %s the door's own" % (lean_cursor, legacy_cursor)
    return None


class LeanScreens(unittest.TestCase):
    def play_both(self, steps, answers=True, utf8=False):
        # A game directory each: two calls on one node's directory would be
        # one call too many.
        calls = []
        for lean in (True, False):
            game = GameDirectory(CLUES)
            self.addCleanup(game.cleanup)
            calls.append(Caller(game, lean, answers, utf8))
        for call in calls:
            self.addCleanup(call.close)
        for number, (keys, text) in enumerate(steps):
            for call in calls:
                if keys:
                    call.send(keys)
            for call in calls:
                if text:
                    call.wait_for(text)
            settle(calls)
            found = difference(*calls)
            if found:  # a door slowed down by the machine: give it longer
                settle(calls, timeout=5.0)
                found = difference(*calls)
            self.assertIsNone(found, "screen %d, after %r: %s\n%s\n--- the door's own ---\n%s" % (
                number + 1, keys, found, calls[0].screen_text(), calls[1].screen_text()))
        for call in calls:
            self.assertEqual(call.wait_exit(), 0)
        lean, legacy = (len(call.received) for call in calls)
        return lean, legacy

    def test_ansi_cp437_caller_sees_the_same_screens_for_far_fewer_bytes(self):
        lean, legacy = self.play_both(ANSI_STEPS)
        self.assertLess(lean * 2, legacy)

    def test_ansi_utf8_caller_sees_the_same_screens(self):
        self.play_both(ANSI_STEPS, utf8=True)

    def test_caller_without_ansi_gets_the_doors_own_bytes(self):
        lean, legacy = self.play_both(PLAIN_STEPS, answers=False)
        self.assertEqual(lean, legacy)


if __name__ == "__main__":
    unittest.main()
