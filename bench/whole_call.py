"""The whole call the output benchmarks measure: the menu, a puzzle with a
clue, a win, the top ten and a quit, played on build/vistrels in FOSSIL mode
with the caller on a pty (read through pyte), optionally under strace."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
from session import CallerSession, GameDirectory  # noqa: E402,F401

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "ADA LOVELACE,Born in London in 1815,Daughter of a poet,Worked with Babbage,"
         "Wrote about the Engine,First programmer\n")


# (keys to send, text to wait for, its row); a text of None waits for the row to clear.
STEPS = [
    ("", "Your Choice? >", 20),
    ("P\r", "[C]lue [G]uess [H]elp [Q]uit to Menu - Your Choice? >", 20),
    ("C\r", "Clue 1 > BORN IN LONDON IN 1815", 7),
    ("G\r", "Your Guess? >", 15),
    ("ada lovelace\r", "You just won: > 100 Points!", 18),
    ("\r", None, 18),
    ("", "Your Choice? >", 20),
    ("Q\r", "[P]lay [H]elp [C]olor [B]ulletin [Q]uit - Your Choice? >", 20),
    ("Q\r", "Would you like to see the Top Ten List? [Y/n] >", 11),
    ("y", "Vistrels Top Ten Scores", 1),
]


def play(call, after_each_screen=None):
    """Plays the call to its end; returns the door's exit status.
    after_each_screen, when given, is called once each screen has come."""
    for keys, text, row in STEPS:
        if keys:
            call.send(keys)
        if text is None:
            call.wait_blank(row)
        else:
            call.wait_for(text, row=row)
        if after_each_screen:
            after_each_screen()
    call.send("\r")
    return call.wait_exit()


def strace_call(syscalls="write", env=None):
    """Plays the whole call under strace; returns (received bytes, trace lines)."""
    game = GameDirectory(CLUES)
    log = tempfile.mktemp(prefix="vistrels-strace-")
    prefix = ("strace", "-qq", "-f", "-e", "trace=" + syscalls, "-e", "signal=none", "-o", log)
    call = CallerSession(game, env=env, prefix=prefix)
    try:
        if play(call) != 0:
            raise RuntimeError("the call did not end well")
        received = call.received
    finally:
        call.close()
        game.cleanup()
    with open(log) as f:
        lines = f.read().splitlines()
    os.unlink(log)
    return received, lines
