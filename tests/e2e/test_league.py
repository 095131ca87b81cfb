"""A league on loopback: a hub and two boards, three real binkd, callers
playing the real door on both boards, each board's export carried to the hub
by binkd polls, tossed there (binkd's exec) and the standings carried back;
then the door's league page through pyte, and the files that must change
nothing: one sent twice, one of the last season, a truncated one, one with a
bad checksum, one of another league, one in the non-secure inbound, one a
member sent under another member's origin, and standings claiming the hub in
a member's plain secure inbound, outside the hub's box."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameFiles, top_ten  # noqa: E402
from league_boards import HUB_ADDRESS, SEASON, League, league_file_bytes  # noqa: E402
from quick_call import whole_call, write_drop_file  # noqa: E402
from session import CallerSession  # noqa: E402

# Each caller's wins (100 points each) on each board; JOHN SMITH plays on both.
WINS = {"ALPHA": {"JOHN SMITH": 2, "ANN LEE": 1}, "BETA": {"JOHN SMITH": 1, "BOB STONE": 3}}
EXPECTED = {(board, name): 100 * wins for board, calls in WINS.items()
            for name, wins in calls.items()}


def play(board, calls):
    for name, wins in calls.items():
        write_drop_file(os.path.join(board.game, "door.sys"), name)
        for _ in range(wins):
            code = whole_call(board.game)
            if code != 0:
                raise AssertionError("a call on %s ended %d" % (board.name, code))


class LeagueOverBinkd(DoorTest):
    @classmethod
    def setUpClass(cls):
        cls.league = League([("2:250/2", "ALPHA"), ("2:250/3", "BETA")])
        cls.alpha, cls.beta = cls.league.members
        try:
            for board in cls.league.members:
                play(board, WINS[board.tag])
            cls.first_exports = {}
            for board in cls.league.members:
                board.league("export")
                out = os.path.join(board.game, "league", "out")
                name = sorted(os.listdir(out))[0]
                with open(os.path.join(out, name), "rb") as f:
                    cls.first_exports[board.tag] = (name, f.read())
            for board in cls.league.members + cls.league.members:
                cls.league.poll(board)
        except BaseException:
            cls.league.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.league.close()

    def test_1_both_boards_stand_with_both_boards_callers(self):
        self.assertEqual(self.league.hub.standings(), EXPECTED)
        for board in self.league.members:
            self.assertEqual(board.standings(), EXPECTED, board.name)
            code, text = board.league("standings")
            self.assertEqual(code, 0)
            self.assertIn("Bob Stone [BETA]", text.split("\n")[1])
            self.assertIn("John Smith [ALPHA]", text.split("\n")[2])
        self.assertIn("applied", self.league.hub.league_log())

    def test_2_the_boards_own_top_ten_keeps_its_own_callers(self):
        for board in self.league.members:
            self.assertEqual(top_ten(board.game),
                             {name: 100 * wins for name, wins in WINS[board.tag].items()})

    def test_3_the_door_shows_the_league_page_on_both_boards(self):
        for board in self.league.members:
            with self.subTest(board=board.tag):
                self.show_league_page(board)

    def show_league_page(self, board):
        write_drop_file(os.path.join(board.game, "door.sys"), "ANN LEE")
        with CallerSession(GameFiles(board.game)) as call:
            call.wait_for("Your Choice? >", row=20)
            call.send("B\r")
            call.wait_for("Vistrels Top Ten Scores", row=1)
            call.wait_for("Press (L) for the League or (ENTER) to Continue", row=23)
            own_best = max(WINS[board.tag], key=WINS[board.tag].get)
            self.assertIn(" 1. " + own_best.title(), call.row(4), "the board's own list first")
            call.send("l")
            call.wait_for("Vistrels VTL League Top Ten Scores", row=1)
            places = [call.row(row).split() for row in range(4, 8)]
            self.assertEqual(places, [["1.", "Bob", "Stone", "[BETA]", "300"],
                                      ["2.", "John", "Smith", "[ALPHA]", "200"],
                                      ["3.", "Ann", "Lee", "[ALPHA]", "100"],
                                      ["4.", "John", "Smith", "[BETA]", "100"]])
            first = call.cell(4, call.row(4).index("Bob") + 1)
            second = call.cell(5, call.row(5).index("John") + 1)
            self.assertEqual([(first.fg, first.bold), (second.fg, second.bold)],
                             [("red", True), ("cyan", True)], "in the board's top ten's colours")
            call.wait_for("Press (ENTER) to Continue", row=23)
            call.send("\r")
            call.wait_for("Your Choice? >", row=20)
            call.send("Q\rN")
            self.assertEqual(call.wait_exit(), 0)

    def test_4_faulty_files_change_nothing_and_are_told(self):
        hub = self.league.hub
        with open(os.path.join(hub.game, "league.std"), "rb") as f:
            before = f.read()
        name, first = self.first_exports["ALPHA"]
        good = league_file_bytes(sequence=90, records=[("ALPHA", 9999, "2026-12-21", "CHEAT")])
        damaged = bytearray(good)
        damaged[damaged.index(b"9999")] = ord("8")
        faults = {
            "again-" + name: (first, "skipped: file 1 from 2:250/2 was applied already"),
            "ALPHA-00000080.vlg": (league_file_bytes(season=SEASON - 1, sequence=80,
                                                     records=[("ALPHA", 5, "2026-01-01", "OLD")]),
                                   "dropped: season %d is over" % (SEASON - 1)),
            "ALPHA-00000081.vlg": (good[:len(good) // 2], "truncated"),
            "ALPHA-00000082.vlg": (bytes(damaged), "the checksum does not match"),
            "ALPHA-00000083.vlg": (league_file_bytes(league="OTHER", sequence=83),
                                   "from another league (OTHER)"),
        }
        faults["BETA-00000091.vlg"] = (
            league_file_bytes(origin="2:250/3", tag="BETA", sequence=91,
                              records=[("BETA", 9999, "2026-12-21", "FORGED")]),
            "set aside in league/bad/BETA-00000091.vlg: sent by another board than its "
            "origin (origin 2:250/3, carried by 2:250/2)")
        for file, (data, _) in faults.items():
            self.alpha.send_to_hub(file, data)
        with open(os.path.join(hub.insecure, "ALPHA-00000090.vlg"), "wb") as f:
            f.write(good)
        self.league.poll(self.alpha)
        code, _ = hub.league("toss")
        self.assertEqual(code, 0)
        with open(os.path.join(hub.game, "league.std"), "rb") as f:
            self.assertEqual(f.read(), before, "the standings unchanged")
        log = hub.league_log()
        for file, (_, told) in faults.items():
            self.assertRegex(log, r"toss: %s: .*%s" % (re.escape(file), re.escape(told)))
        self.assertIn("ALPHA-00000090.vlg: in the non-secure inbound", log)
        self.assertEqual(sorted(os.listdir(os.path.join(hub.game, "league", "bad"))),
                         ["ALPHA-00000081.vlg", "ALPHA-00000082.vlg", "ALPHA-00000083.vlg",
                          "BETA-00000091.vlg"])
        self.standings_outside_the_hubs_box_change_nothing()
        self.assertEqual(os.listdir(hub.insecure), ["ALPHA-00000090.vlg"], "left where it came")
        for board in self.league.members:
            self.league.poll(board)
            self.assertEqual(board.standings(), EXPECTED, board.name)

    def standings_outside_the_hubs_box_change_nothing(self):
        beta = self.beta
        with open(os.path.join(beta.game, "league.std"), "rb") as f:
            before = f.read()
        forged = league_file_bytes(kind="standings", origin=HUB_ADDRESS, tag="HUB", sequence=99,
                                   records=[("BETA", 9999, "2026-12-21", "FORGED")])
        with open(os.path.join(beta.inbound, "HUB-00000099.vlg"), "wb") as f:
            f.write(forged)
        code, _ = beta.league("toss")
        self.assertEqual(code, 3, "a file set aside")
        with open(os.path.join(beta.game, "league.std"), "rb") as f:
            self.assertEqual(f.read(), before, "the member's standings unchanged")
        self.assertRegex(beta.league_log(),
                         r"toss: HUB-00000099.vlg: set aside in .*: not in a link's inbound box")
        self.assertEqual(os.listdir(os.path.join(beta.game, "league", "bad")),
                         ["HUB-00000099.vlg"])

    def test_5_every_link_has_its_own_password_and_box(self):
        hub = self.league.hub
        passwords = [hub.links[m.address][0] for m in self.league.members]
        self.assertEqual(len(set(passwords)), len(passwords), "one password a member")
        for member in self.league.members:
            password, box = hub.links[member.address]
            self.assertRegex(password, r"^[A-Za-z0-9]{16,}$")
            self.assertEqual(box, hub.box(member.address))
            self.assertEqual(member.links[HUB_ADDRESS],
                             (password, member.box(HUB_ADDRESS)), "the hub's word agreed")
            for board in (hub, member):
                for kept in ("league.cfg", "league.log"):
                    with open(os.path.join(board.game, kept), "rb") as f:
                        self.assertNotIn(password.encode(), f.read(), kept)


if __name__ == "__main__":
    unittest.main()
