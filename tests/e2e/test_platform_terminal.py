"""The sysop's terminal (NcursesTerminal) as a real terminal shows it: tmux
runs the terminal driver; the screen is read back with capture-pane and
decoded by pyte; keys are typed with send-keys."""
import os
import re
import shlex
import signal
import unittest

import pyte

from platform_helpers import driver, notes, read_text, wait_for, wait_for_note
from tmux_session import Tmux


def screen_of(capture):
    screen = pyte.Screen(80, 25)
    pyte.Stream(screen).feed("\r\n".join(capture.rstrip("\n").split("\n")))
    return screen


def styles_of(capture):
    """(foreground, background, blink) of each cell, row by row, following the
    SGR sequences of a capture (tmux carries them from line to line; bold
    counts as bright, as on an 8-colour terminal); unset colours are -1."""
    rows, fg, bg, bold, blink = [[]], -1, -1, False, False
    for sequence, text in re.findall(r"\x1b\[([0-9;]*)m|([^\x1b])", capture):
        if text == "\n":
            rows.append([])
        elif text:
            rows[-1].append((fg + 8 if bold and 0 <= fg < 8 else fg, bg, blink))
        if text:
            continue
        codes = [int(c) if c else 0 for c in sequence.split(";")]
        while codes:
            code = codes.pop(0)
            if code == 0:
                fg, bg, bold, blink = -1, -1, False, False
            elif code in (1, 22):
                bold = code == 1
            elif code in (5, 25):
                blink = code == 5
            elif 30 <= code <= 37 or 90 <= code <= 97:
                fg = code - 30 if code < 90 else code - 82
            elif 40 <= code <= 47 or 100 <= code <= 107:
                bg = code - 40 if code < 100 else code - 92
            elif code in (38, 48) and codes[:1] == [5]:
                fg, bg = (codes[1], bg) if code == 38 else (fg, codes[1])
                codes = codes[2:]
    return rows


def row_text(screen, row, first, last):
    return "".join(screen.buffer[row - 1][column - 1].data for column in range(first, last + 1))


class TerminalTest(unittest.TestCase):
    def setUp(self):
        self.tmux = Tmux()
        self.addCleanup(self.tmux.kill)
        self.out = os.path.join(self.tmux.workdir, "keys")
        self.before = os.path.join(self.tmux.workdir, "before")
        self.after = os.path.join(self.tmux.workdir, "after")

    def start_driver(self, shell="/bin/sh"):
        # The wrapper records the terminal settings around the driver's run.
        command = (f"stty -g > {self.before}; SHELL={shell} {driver('terminal_driver')} {self.out};"
                   f" echo $? > {self.after}.status; stty -g > {self.after}")
        self.tmux.start("sh -c %s" % shlex.quote(command), env={"LANG": "C.UTF-8"})
        pid = int(wait_for_note(self.out, "ready").split()[1])
        self.addCleanup(_kill, pid)
        return pid

    def test_box_drawing_arrows_and_colours_show_as_the_pc_draws_them(self):
        self.start_driver()
        self.tmux.wait_for("☺♥⌂é░█")  # the last row drawn
        screen = screen_of(self.tmux.capture(escapes=True))
        self.assertEqual(row_text(screen, 1, 1, 10), "┌────────┐")
        self.assertEqual(row_text(screen, 2, 1, 10), "│Vistrels│")
        self.assertEqual(row_text(screen, 3, 1, 10), "└────────┘")
        self.assertEqual(row_text(screen, 5, 1, 4), "↑↓→←")
        self.assertEqual(row_text(screen, 6, 1, 4), "╔══╗")
        self.assertEqual(row_text(screen, 8, 1, 6), "☺♥⌂é░█")
        # tmux's own SGR codes: colour numbers 0-15 (9-15 bright), blink.
        styles = styles_of(self.tmux.capture(escapes=True))
        cases = [  # row, column, foreground, background, blink
            (1, 1, 11, 4, False),    # yellow on blue
            (5, 1, 9, 0, False),     # light red
            (6, 1, 14, 0, False),    # light cyan
            (7, 1, 2, 0, False),     # green
            (7, 7, 15, 1, False),    # white on red
            (7, 13, 11, 0, True),    # blinking yellow
            (8, 1, 7, 0, False),     # light grey
        ]
        for row, column, fg, bg, blink in cases:
            with self.subTest(row=row, column=column):
                self.assertEqual(styles[row - 1][column - 1], (fg, bg, blink))

    def test_keys_are_read_as_pc_key_codes(self):
        self.start_driver()
        cases = [("Up", 18432), ("F10", 17408), ("Down", 20480), ("Left", 19200),
                 ("Right", 19712), ("Home", 18176), ("F1", 15104), ("F8", 16896),
                 ("M-x", 11520), ("M-n", 12544), ("Enter", 13), ("BSpace", 8), ("a", 97),
                 ("Escape", 27)]
        for key, _ in cases:
            self.tmux.keys(key)
        wait_for(lambda: len(notes(self.out)) > len(cases))
        self.assertEqual(notes(self.out)[1:], [str(code) for _, code in cases])

    def test_a_bell_on_the_screen_rings_the_terminal_bell(self):
        self.start_driver()
        self.assertEqual(self.tmux.format("#{window_bell_flag}"), "0")
        self.tmux.keys("b")
        self.assertTrue(wait_for(lambda: self.tmux.format("#{window_bell_flag}") == "1"))

    def test_shell_gets_the_terminal_in_its_normal_mode_and_the_screen_comes_back(self):
        shell = os.path.join(self.tmux.workdir, "shell.sh")
        inside = os.path.join(self.tmux.workdir, "inside")
        with open(shell, "w") as f:
            f.write(f"#!/bin/sh\nstty -g > {inside}\n")
        os.chmod(shell, 0o755)
        self.start_driver(shell)
        self.tmux.keys("s")
        wait_for_note(self.out, "shell-done")
        self.assertEqual(read_text(inside), read_text(self.before))
        self.tmux.wait_for("┌──")
        self.assertEqual(row_text(screen_of(self.tmux.capture(escapes=True)), 1, 1, 3), "┌──")
        self.tmux.keys("q")
        wait_for(lambda: read_text(self.after))
        self.assertEqual(read_text(self.after), read_text(self.before))

    def test_terminal_is_put_back_when_a_signal_ends_the_driver(self):
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGABRT):
            with self.subTest(signal=number.name):
                for path in (self.out, self.after, self.after + ".status"):
                    if os.path.exists(path):
                        os.remove(path)
                self.tmux.renew()
                driver_pid = self.start_driver()
                self.assertTrue(wait_for(lambda: self.tmux.format("#{alternate_on}") == "1"))
                os.kill(driver_pid, number)
                self.assertTrue(wait_for(lambda: read_text(self.after)))
                self.assertEqual(read_text(self.after + ".status").strip(), str(128 + number))
                self.assertEqual(read_text(self.after), read_text(self.before))
                self.assertTrue(wait_for(lambda: self.tmux.format("#{alternate_on}") == "0"))


def _kill(pid):
    """Kills a driver left running. The driver is not our child, so its pid
    may already belong to another process: kill only the driver itself."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            if b"terminal_driver" not in f.read():
                return
        os.kill(pid, signal.SIGKILL)
    except (FileNotFoundError, ProcessLookupError):
        pass


if __name__ == "__main__":
    unittest.main()
