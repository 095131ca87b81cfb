"""A hub's toss killed (SIGKILL) at random moments, a hundred times: the
standings are always the old or the new, never torn, and the next toss
completes them and queues them for the boards."""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from league_boards import LEAGUE_TOOL, SEASON, league_file_bytes, league_tool  # noqa: E402
from league_boards import link_boxes, read_league_file  # noqa: E402

KILLS = 100
PLAYERS = 20000  # each board's, so that a toss takes long enough to be cut


def records(tag, count, points):
    return [(tag, points + i, "2026-12-21", "PLAYER %d" % i) for i in range(count)]


class TossKilled(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="vistrels-league-kill-")
        self.work = os.path.join(self.root, "work")
        self.template = os.path.join(self.root, "template")
        self.game = os.path.join(self.work, "game")
        self.make_hub(self.work)
        shutil.copytree(self.work, self.template, symlinks=True)
        self.old = self.standings_bytes()
        league_tool(self.game, "toss")
        self.new = self.standings_bytes()
        self.assertNotEqual(self.old, self.new)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def make_hub(self, hub):
        game, inbound = os.path.join(hub, "game"), os.path.join(hub, "inbound")
        os.makedirs(game)
        os.makedirs(inbound)
        league_tool(game, "setup", "--league=VTL", "--role=hub", "--address=2:250/1", "--tag=HUB",
                    "--outbound=" + os.path.join(hub, "outbound"), "--inbound=" + inbound,
                    "--season=%d" % SEASON, "--member=2:250/2,ALPHA", "--member=2:250/3,BETA")
        boxes = link_boxes(game)
        self.drop(boxes["2:250/2"], "ALPHA-00000001.vlg", sequence=1,
                  records=records("ALPHA", 5, 10))
        league_tool(game, "toss")
        self.drop(boxes["2:250/2"], "ALPHA-00000002.vlg", sequence=2, whole=False,
                  records=records("ALPHA", PLAYERS, 1000))
        self.drop(boxes["2:250/3"], "BETA-00000001.vlg", origin="2:250/3", tag="BETA",
                  sequence=1, records=records("BETA", PLAYERS, 500))

    @staticmethod
    def drop(inbound, name, **fields):
        with open(os.path.join(inbound, name), "wb") as f:
            f.write(league_file_bytes(**fields))

    def standings_bytes(self):
        with open(os.path.join(self.work, "game", "league.std"), "rb") as f:
            return f.read()

    def toss_seconds(self):
        started = time.monotonic()
        league_tool(self.game, "toss")
        return time.monotonic() - started

    def test_standings_are_old_or_new_whenever_the_toss_is_killed(self):
        shutil.rmtree(self.work)
        shutil.copytree(self.template, self.work, symlinks=True)
        longest = self.toss_seconds() * 1.2
        moments = random.Random(KILLS)
        outcomes = {"old": 0, "new": 0}
        for kill in range(KILLS):
            shutil.rmtree(self.work)
            shutil.copytree(self.template, self.work, symlinks=True)
            toss = subprocess.Popen([LEAGUE_TOOL, "toss", "--game-dir=" + self.game],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(moments.uniform(0, longest))
            toss.send_signal(signal.SIGKILL)
            toss.wait()
            left = self.standings_bytes()
            read_league_file(left)  # its checksum holds
            self.assertIn(left, (self.old, self.new), "kill %d left torn standings" % kill)
            outcomes["old" if left == self.old else "new"] += 1
            code, text = league_tool(self.game, "toss")
            self.assertIn(code, (0, 3), text)
            self.assertEqual(self.standings_bytes(), self.new, "kill %d: the next toss" % kill)
            for box in link_boxes(self.game).values():
                self.assertEqual(os.listdir(box), [], "kill %d: %s" % (kill, box))
            for flow in ("00fa0002.clo", "00fa0003.clo"):
                with open(os.path.join(self.work, "outbound", flow)) as f:
                    self.assertIn("HUB-00000002.vlg", f.read(), "kill %d: %s" % (kill, flow))
        print("kills that left the old standings: %(old)d, the new: %(new)d" % outcomes)


if __name__ == "__main__":
    unittest.main()
