"""Hang-up at every key: a scripted call (menu, clue, guess, win, quit) is
hung up after each of its keys in turn, once with the line dropping alone
and once with the BBS's SIGHUP a millisecond after it (the pty being the
door's controlling terminal, so the kernel's SIGHUP comes too). Each time
the door exits 0 within seconds, the drop file is written back with the
time used, the points won so far are kept, the top ten agrees with the
score file, and nothing is left damaged or half-written."""
import os
import signal
import sys
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory, leftover_temporaries, score_records, top_ten  # noqa: E402
from session import CallerSession  # noqa: E402
from waits import WAIT  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "ADA LOVELACE,Born in London,Daughter of a poet,Worked with Babbage,"
         "First program,A language named for her\n")
NAME = "JOHN SMITH"
TIME_ALLOWED = 60  # minutes, line 19 of the DOOR.SYS written in session.py


def shows(text, row=None):
    return lambda call: text in (call.row(row) if row else call.screen_text())


def gone(text):
    return lambda call: text not in call.screen_text()


# Each key of the call with what the caller's screen shows once the door has
# taken it (None: a menu letter, taken once the door waits for the next key),
# and the points won once it is taken.
SCRIPT = [
    ("P", None, 0),
    ("\r", shows("[C]lue [G]uess", 20), 0),
    ("C", None, 0),
    ("\r", shows("Clue 1 >"), 0),
    ("G", None, 0),
    ("\r", shows("Your Guess? >", 15), 0),
    ("ADA LOVELACE", shows("Your Guess? > ADA LOVELACE", 15), 0),
    ("\r", shows("You just won: > 100 Points!"), 100),
    ("\r", gone("You just won"), 100),
    ("Q", None, 100),
    ("\r", shows("[B]ulletin", 20), 100),
    ("Q", None, 100),
    ("\r", shows("Would you like to see the Top Ten List?"), 100),
    ("n", None, 100),
]


def wait_until(call, condition, timeout=WAIT):
    call.wait_until(condition, "saw the screen change", timeout)


def play_and_hang_up(keys_taken, bbs_sighup, sighup_after=0.001):
    """Plays the first keys_taken keys, hangs up (with the BBS's SIGHUP
    sighup_after seconds later, if bbs_sighup); returns what to check."""
    game = GameDirectory(CLUES)
    try:
        with CallerSession(game, controlling=bbs_sighup) as call:
            call.wait_for("Your Choice? >", row=20)
            for key, taken, _ in SCRIPT[:keys_taken]:
                call.send(key)
                if taken:
                    wait_until(call, taken)
                else:
                    call.settle()
            call.hang_up()
            if bbs_sighup:
                time.sleep(sighup_after)
                try:
                    call.process.send_signal(signal.SIGHUP)
                except ProcessLookupError:
                    pass
            hung_up_at = time.time()
            code = call.wait_end()
            seconds = time.time() - hung_up_at
        return {
            "code": code,
            "seconds": seconds,
            "drop_file": game.read("door.sys").decode("cp437").split("\n"),
            "scores": score_records(game.file("wexlan.usr")),
            "top_ten": top_ten(game.path) if any(
                n.upper() == "WEXLAN.BUL" for n in os.listdir(game.path)) else {},
            "score_file_size": os.path.getsize(game.file("wexlan.usr")),
            "temporaries": leftover_temporaries(game.path),
            "report": call.report(),
        }
    finally:
        game.cleanup()


class HangUpAtEveryKey(DoorTest):
    def test_every_key_of_a_call(self):
        runs = [(keys, bbs) for bbs in (False, True) for keys in range(1, len(SCRIPT) + 1)]
        with ThreadPoolExecutor(max_workers=6) as pool:
            results = list(pool.map(lambda run: play_and_hang_up(*run), runs))
        for (keys, bbs), result in zip(runs, results):
            won = SCRIPT[keys - 1][2]
            with self.subTest(after_key=keys, bbs_sighup=bbs):
                self.assertEqual(result["code"], 0, result["report"])
                self.assertLess(result["seconds"], 5.0)
                drop_file = result["drop_file"]
                self.assertEqual(drop_file[9], NAME, "the drop file is whole")
                self.assertIn(int(drop_file[17]), (TIME_ALLOWED * 60 - 60, TIME_ALLOWED * 60),
                              "seconds left: the time used is written back")
                self.assertIn(int(drop_file[18]), (TIME_ALLOWED - 1, TIME_ALLOWED))
                self.assertEqual(result["scores"].get(NAME), won, "the points won are kept")
                self.assertEqual(result["score_file_size"] % 29, 0)
                if won:
                    self.assertEqual(result["top_ten"].get(NAME), won,
                                     "the top ten agrees with the score file")
                self.assertEqual(result["temporaries"], [])


if __name__ == "__main__":
    unittest.main()
