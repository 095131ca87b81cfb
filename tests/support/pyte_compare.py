"""Feeds two byte streams a caller's terminal could have received to two
pyte screens (pyte: an independent terminal emulator) and compares them at
every point the streams mark. Records on stdin: a kind byte ("A" bytes of the
first stream, "B" of the second, "C" compare now), a 4-byte little-endian
length, the bytes (CP437). Arguments: rows columns. Prints "same N" after N
comparisons, or the first difference."""
import struct
import sys

import pyte


class Terminal(pyte.Screen):
    """pyte's screen, erasing the whole display as terminals do (pyte's own
    erase recolours only cells that were ever written, leaving the others in
    the default background), and keeping blink, which pyte drops, as its
    strikethrough (which no door sends)."""

    def select_graphic_rendition(self, *attrs):
        super().select_graphic_rendition(*[9 if n == 5 else 29 if n == 25 else n for n in attrs])

    def erase_in_display(self, how=0, private=False):
        if how in (2, 3):
            for row in range(self.lines):
                for column in range(self.columns):
                    self.buffer[row][column] = self.cursor.attrs
            self.dirty.update(range(self.lines))
            return
        super().erase_in_display(how, private)


def looks(cell):
    """What a cell shows: a blank shows only its background."""
    if cell.data == " " and not cell.reverse:
        return (" ", cell.bg)
    return (cell.data, cell.fg, cell.bg, cell.bold, cell.strikethrough, cell.reverse,
            cell.underscore)


def difference(first, second):
    """The first difference between the screens, looking only at the rows
    either changed since the last look (the others were the same then)."""
    for row in sorted(first.dirty | second.dirty):
        for column in range(first.columns):
            a, b = looks(first.buffer[row][column]), looks(second.buffer[row][column])
            if a != b:
                return "row %d column %d: %r against %r" % (row + 1, column + 1, a, b)
    first.dirty.clear()
    second.dirty.clear()
    if (first.cursor.y, first.cursor.x) != (second.cursor.y, second.cursor.x):
        return "cursor %d,%d against %d,%d" % (first.cursor.y + 1, first.cursor.x + 1,
                                               second.cursor.y + 1, second.cursor.x + 1)
    return None


def text(screen):
    return "\n".join("%2d|%s|" % (row + 1, "".join(screen.buffer[row][c].data
                                                    for c in range(screen.columns)))
                     for row in range(screen.lines))


def main():
    rows, columns = int(sys.argv[1]), int(sys.argv[2])
    screens = {kind: Terminal(columns, rows) for kind in "AB"}
    streams = {kind: pyte.Stream(screens[kind]) for kind in "AB"}
    data = sys.stdin.buffer.read()
    at, compared = 0, 0
    while at < len(data):
        kind = chr(data[at])
        (length,) = struct.unpack("<I", data[at + 1:at + 5])
        payload = data[at + 5:at + 5 + length]
        at += 5 + length
        if kind in "AB":
            streams[kind].feed(payload.decode("cp437"))
            continue
        compared += 1
        found = difference(screens["A"], screens["B"])
        if found:
            print("comparison %d: %s\n%s\n--- against ---\n%s" % (
                compared, found, text(screens["A"]), text(screens["B"])))
            return
    print("same %d" % compared)


if __name__ == "__main__":
    main()
