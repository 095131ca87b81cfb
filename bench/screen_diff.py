"""Bytes the caller receives over the whole call (bench/whole_call.py) against
what a screen-diff renderer sends for the same screens: the screens are the
caller's pyte screen each time the door waits for the caller, from the door's
own bytes (VISTRELS_LEAN_OUTPUT=off); the renderer, written here apart from
the door, sends each screen's changed cells with the shortest moves and
colour changes, a row's blank end as ESC[K, or the screen cleared and drawn
whole when that is shorter. The answerback exchange before the first screen
counts as it is sent. Run after a build: /usr/bin/python3 bench/screen_diff.py [-v]"""
import os
import sys

from whole_call import CLUES, CallerSession, GameDirectory, play

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/support"))
from pyte_compare import Terminal, looks  # noqa: E402

import pyte  # noqa: E402

ROWS, COLUMNS = 25, 80
COLOUR = {"black": 0, "red": 1, "green": 2, "brown": 3, "blue": 4, "magenta": 5, "cyan": 6,
          "white": 7, "default": 9}
STATUS_REQUEST = b"\x1b[6n"


def screens_of_call(env):
    """Plays the call; returns (received bytes, the offsets where each screen ends)."""
    game = GameDirectory(CLUES)
    call = CallerSession(game, env=env)
    cuts = []

    def cut():
        call.pump(0.3)  # the rest of the screen, if the wait saw it in part
        cuts.append(len(call.received))

    try:
        if play(call, cut) != 0:
            raise RuntimeError("the call did not end well")
        cuts.append(len(call.received))
        return call.received, cuts
    finally:
        call.close()
        game.cleanup()


def snapshot(screen):
    """Every cell as (character, bold, blink, fg, bg), and the cursor."""
    cells = {}
    for row in range(ROWS):
        for column in range(COLUMNS):
            c = screen.buffer[row][column]
            cells[row + 1, column + 1] = (c.data, int(c.bold), int(c.strikethrough),
                                          COLOUR.get(c.fg, 9), COLOUR.get(c.bg, 9))
    return cells, (screen.cursor.y + 1, screen.cursor.x + 1)


def same_look(a, b):
    if a[0] == " " and b[0] == " ":
        return a[4] == b[4]
    return a == b


class Renderer:
    """A terminal's state as a screen-diff renderer knows it, and its bytes."""

    def __init__(self):
        self.cells = None  # unknown until the first clear
        self.cursor = None
        self.sgr = None  # (bold, blink, fg, bg)

    def copy(self):
        other = Renderer()
        other.cells = dict(self.cells) if self.cells else None
        other.cursor, other.sgr = self.cursor, self.sgr
        return other

    def colours(self, cell):
        bold, blink, fg, bg = cell[1:]
        blank = cell[0] == " "
        now = self.sgr
        reset = ["0"] + ([] if blank else ["1"] * bold + ["5"] * blink +
                         ([str(30 + fg)] if fg != 9 else []))
        reset += [str(40 + bg)] if bg != 9 else []
        after_reset = (0, 0, 9, bg) if blank else (bold, blink, fg, bg)
        options = [(";".join(reset), after_reset)]
        if now is not None:
            turn_off = (bg == 9 and now[3] != 9) or not blank and (
                (now[0] and not bold) or (now[1] and not blink) or (fg == 9 and now[2] != 9))
            if not turn_off:
                delta = [] if blank else (["1"] * (bold and not now[0]) +
                                          ["5"] * (blink and not now[1]) +
                                          [str(30 + fg)] * (fg != now[2]))
                delta += [str(40 + bg)] * (bg != now[3])
                after = (now[0], now[1], now[2], bg) if blank else (bold, blink, fg, bg)
                if not delta:
                    return ""
                options.append((";".join(delta), after))
        text, self.sgr = min(options, key=lambda o: len(o[0]))
        return "\x1b[%sm" % text

    def redraw(self, row, start, end):
        """The cells start..end-1 drawn again in the current colours, or None."""
        if self.sgr is None or self.cells is None or end - start > 4:
            return None
        text = ""
        for column in range(start, end):
            cell = self.cells[row, column]
            if not same_look(cell, (cell[0],) + self.sgr):
                return None
            text += cell[0]
        return text

    def move(self, row, column):
        if self.cursor == (row, column):
            return ""
        absolute = "\x1b[%s%sH" % ("" if (row, column) == (1, 1) else str(row),
                                   "" if column == 1 else ";%d" % column)
        options = [absolute]
        if self.cursor is not None:
            r0, c0 = self.cursor

            def across(start):
                if column == start:
                    return ""
                if column < start:
                    back = start - column
                    ways = ["\b" * back if back <= 3 else "\x1b[%dD" % back]
                    if column == 1:
                        ways.append("\r")
                    return min(ways, key=len)
                ways = ["\x1b[%sC" % ("" if column - start == 1 else column - start)]
                again = self.redraw(row, start, column)
                if again:
                    ways.append(again)
                return min(ways, key=len)

            down = row - r0
            vertical = "" if down == 0 else "\x1b[%sB" % ("" if down == 1 else down) if down > 0 \
                else "\x1b[%sA" % ("" if down == -1 else -down)
            options.append(vertical + across(c0))
            lines = "\n" * down if 0 < down <= 3 else vertical
            options.append("\r" + lines + across(1))
        self.cursor = (row, column)
        return min(options, key=len)

    def draw(self, row, column, cell):
        text = self.move(row, column) + self.colours(cell) + cell[0]
        self.cells[row, column] = (cell[0],) + self.sgr
        self.cursor = (row, column + 1) if column < COLUMNS else None
        return text

    def erase_tail(self, row, column, cell):
        text = self.move(row, column) + self.colours(cell) + "\x1b[K"
        for c in range(column, COLUMNS + 1):
            self.cells[row, c] = (" ",) + self.sgr
        return text

    def difference(self, cells):
        out = ""
        for row in range(1, ROWS + 1):
            column = 1
            while column <= COLUMNS:
                cell = cells[row, column]
                if same_look(cell, self.cells[row, column]):
                    column += 1
                    continue
                tail = [cells[row, c] for c in range(column, COLUMNS + 1)]
                changed = sum(not same_look(cells[row, c], self.cells[row, c])
                              for c in range(column, COLUMNS + 1))
                if all(c[0] == " " and c[4] == cell[4] for c in tail) and changed >= 3:
                    out += self.erase_tail(row, column, cell)
                    break
                out += self.draw(row, column, cell)
                column += 1
        return out

    def clear(self, cells):
        backgrounds = [c[4] for c in cells.values() if c[0] == " "]
        bg = max(set(backgrounds), key=backgrounds.count) if backgrounds else 9
        text = self.colours((" ", 0, 0, 9, bg)) + "\x1b[2J"
        self.cells = {key: (" ",) + self.sgr for key in cells}
        self.cursor = None
        return text

    def frame(self, cells, cursor):
        """The bytes that show the screen; the cheaper of drawing the
        difference and clearing first."""
        cleared = self.copy()
        best = cleared.clear(cells) + cleared.difference(cells)
        chosen = cleared
        if self.cells is not None:
            kept = self.copy()
            text = kept.difference(cells)
            if len(text) < len(best):
                best, chosen = text, kept
        best += chosen.move(*cursor)
        self.cells, self.cursor, self.sgr = chosen.cells, chosen.cursor, chosen.sgr
        return best


def screens(data, cuts):
    screen = Terminal(COLUMNS, ROWS)
    stream = pyte.Stream(screen)
    shots, start = [], 0
    for cut in cuts:
        stream.feed(data[start:cut].decode("cp437"))
        shots.append(snapshot(screen))
        start = cut
    return shots


def main():
    verbose = "-v" in sys.argv
    lean, lean_cuts = screens_of_call({})
    legacy, legacy_cuts = screens_of_call({"VISTRELS_LEAN_OUTPUT": "off"})
    legacy_shots = screens(legacy, legacy_cuts)
    lean_shots = screens(lean, lean_cuts)
    same = all(all(same_look(a[0][k], b[0][k]) for k in a[0]) and a[1] == b[1]
               for a, b in zip(legacy_shots, lean_shots))
    renderer = Renderer()
    answerback = legacy.find(STATUS_REQUEST) + len(STATUS_REQUEST)
    estimate = answerback
    start_lean = 0
    for number, ((cells, cursor), cut) in enumerate(zip(legacy_shots, lean_cuts)):
        drawn = len(renderer.frame(cells, cursor).encode("cp437"))
        estimate += drawn
        if verbose:
            print("screen %2d: lean %5d, screen diff %5d" % (number + 1, cut - start_lean, drawn))
        start_lean = cut
    print("bytes for a whole call: %d lean, %d from a screen-diff renderer: %.2f; "
          "%d the door's own bytes (%s)" % (len(lean), estimate, len(lean) / estimate,
                                           len(legacy), "the same screens" if same
                                           else "DIFFERENT screens"))


if __name__ == "__main__":
    main()
