"""Member boards' spaces: two boards' callers of the same name keep separate
scores and top tens in boards/<TAG>/, the caller is shown the board's own
top ten, --top-ten=all shows every board's callers with their tags (pyte
screens), and a hostile --board is refused with status 2, nothing made."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import quick_call as q  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import GameFiles  # noqa: E402
from session import CallerSession  # noqa: E402

NAME = "JOHN SMITH"
TOP_TEN_HEADING = "Vistrels Top Ten Scores"


def place(row):
    """(name, tag, score) of a top-ten row: the name from column 15, the tag
    from column 48, the score in columns 57-66."""
    return row[14:46].rstrip(), row[47:55].rstrip(), row[56:66].strip()


class BoardSpaces(DoorTest):
    def setUp(self):
        self.parent = tempfile.mkdtemp(prefix="vistrels-boards-")
        self.addCleanup(shutil.rmtree, self.parent, True)
        self.path = q.make_game_dir(os.path.join(self.parent, "game"), name=NAME,
                                    score_file=q.score_record("ANN LEE", 50))
        os.chmod(self.path, 0o2750)
        os.chmod(os.path.join(self.path, "wexlan.usr"), 0o660)
        self.calls = 0

    def call(self, *options, screen=False):
        self.calls += 1
        call = CallerSession(GameFiles(self.path), args=("door.cfg", "/FD", *options),
                             screen=screen, stderr_name="call%d.stderr" % self.calls)
        self.addCleanup(call.close)
        return call

    def win_and_quit(self, *options):
        with self.call(*options) as call:
            q.win_and_reach_quit(call)
            call.send(q.QUIT_KEYS)
            self.assertEqual(call.wait_exit(), 0, call.report())

    def board_file(self, tag, name):
        with open(os.path.join(self.path, "boards", tag, name), "rb") as f:
            return f.read()

    def top_ten_screen(self, *options):
        """The places shown by the main menu's Bulletin, as (name, tag, score)."""
        with self.call(*options, screen=True) as call:
            call.wait_for("Your Choice? >", row=20)
            call.send("B\r")
            call.wait_for(TOP_TEN_HEADING, row=1)
            call.wait_for("Press (ENTER) to Continue")
            places = [place(call.row(row)) for row in range(4, 14)]
            call.send("\rQ\rN")
            self.assertEqual(call.wait_exit(), 0, call.report())
        return [p for p in places if p[0] != "NO NAME"]

    def test_two_boards_callers_of_one_name_are_kept_apart(self):
        self.win_and_quit("--board=gm")
        self.win_and_quit("--board=DP")
        self.win_and_quit("--board=DP")

        self.assertEqual(q.scores_of(self.board_file("GM", "wexlan.usr")), {NAME: 100})
        self.assertEqual(q.scores_of(self.board_file("DP", "wexlan.usr")), {NAME: 200})
        self.assertEqual(q.top_ten_of(self.board_file("GM", "Wexlan.BUL"))[0], ("John Smith", 100))
        self.assertEqual(q.top_ten_of(self.board_file("DP", "Wexlan.BUL"))[0], ("John Smith", 200))
        for tag in ("GM", "DP"):
            self.assertEqual(self.board_file(tag, "Wexlan.BUL").split(b"\r\n")[0], b"Wexlan.BLT",
                             "today's format, the bulletin named as ever")
            self.assertIn(b" 1. John Smith", self.board_file(tag, "Wexlan.BLT"))
            self.assertIn(b" 1. John Smith", self.board_file(tag, "WexlanG.BLT"))
            self.assertEqual(os.stat(os.path.join(self.path, "boards", tag)).st_mode & 0o7777,
                             0o2750, "the game directory's mode")
            score_file = os.path.join(self.path, "boards", tag, "wexlan.usr")
            self.assertEqual(os.stat(score_file).st_mode & 0o7777, 0o660,
                             "the mode of the game directory's score file")
        self.assertEqual(sorted(os.listdir(os.path.join(self.path, "boards"))), ["DP", "GM"])
        self.assertEqual(q.scores_of(q.read_files(self.path)["wexlan.usr"]), {"ANN LEE": 50},
                         "the game directory's own callers alone")
        for name in ("Wexlan.BUL", "Wexlan.BLT"):
            self.assertFalse(os.path.exists(os.path.join(self.path, name)),
                             name + ": the game directory's own files are not a board's")

        self.assertEqual(self.top_ten_screen("--board=GM"), [("John Smith", "", "100")])
        self.assertEqual(self.top_ten_screen("--board=GM", "--top-ten=all"),
                         [("John Smith", "DP", "200"), ("John Smith", "GM", "100")])

        # A call of the door's own board: today's files, beside the spaces.
        self.win_and_quit()
        self.assertEqual(q.scores_of(q.read_files(self.path)["wexlan.usr"]),
                         {"ANN LEE": 50, NAME: 100})
        self.assertEqual(self.top_ten_screen("--top-ten=all"),
                         [("John Smith", "DP", "200"), ("John Smith", "", "100"),
                          ("John Smith", "GM", "100")])

    def test_a_hostile_board_is_refused_and_nothing_is_made(self):
        before = set(os.listdir(self.path))
        for hostile in ("../x", "a/b", "..", "ABCDEFGHI", "A\x01B", "\x1b[2J", "GM "):
            for how in ("option", "environment"):
                if how == "option":
                    call = self.call("--board=" + hostile)
                else:
                    self.calls += 1
                    call = CallerSession(GameFiles(self.path), env={"VISTRELS_BOARD": hostile},
                                         screen=False, stderr_name="call%d.stderr" % self.calls)
                    self.addCleanup(call.close)
                self.assertEqual(call.wait_exit(), 2, "%r by %s" % (hostile, how))
                with open(call.stderr_path, "rb") as f:
                    self.assertIn(b"takes a board's tag of 1 to 8 letters or digits", f.read())
        made = set(os.listdir(self.path)) - before
        self.assertEqual({name for name in made if not name.endswith(".stderr")},
                         {"TREVANE.ERR"}, "only the refusal's line in the error log")
        self.assertEqual(os.listdir(self.parent), ["game"], "nothing beside the game directory")


if __name__ == "__main__":
    unittest.main()
