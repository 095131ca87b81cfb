"""Renders bytes a caller's terminal received with pyte, an independent
terminal emulator, and prints the screen: one line per row ("R<row> <text>"),
then one line per cell that is not a plain default blank:
"C <row> <col> <codepoint> <fg> <bg> <bold> <blink>". Rows and columns count
from 1. Input bytes are CP437 (as an ANSI-BBS terminal reads them).
"""
import sys

import pyte


def render(data: bytes, rows: int = 25, columns: int = 80):
    screen = pyte.Screen(columns, rows)
    pyte.Stream(screen).feed(data.decode("cp437"))
    return screen


def main():
    data = sys.stdin.buffer.read()
    screen = render(data)
    out = []
    for row in range(screen.lines):
        line = "".join(screen.buffer[row][col].data for col in range(screen.columns))
        out.append("R%d %s" % (row + 1, line))
    for row in range(screen.lines):
        for col in range(screen.columns):
            cell = screen.buffer[row][col]
            if cell.data == " " and cell.fg == "default" and cell.bg == "default":
                continue
            out.append("C %d %d %d %s %s %d %d" % (row + 1, col + 1, ord(cell.data), cell.fg,
                                                  cell.bg, int(cell.bold), int(getattr(cell, "blink", False))))
    out.append("K %d %d" % (screen.cursor.y + 1, screen.cursor.x + 1))
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
