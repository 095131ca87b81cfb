"""vistrels-league as the sysop and the mailer run it, without a network:
its exit statuses, the binkd.conf lines of setup (a box and a session
password for every link), the flow file it writes
under binkd's busy flag, a file box, exports of changes and of everyone, a
hub that keeps only a board's latest standings waiting, and the door's
league page when no standings have come yet."""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import GameDirectory, GameFiles  # noqa: E402
from league_boards import LEAGUE_TOOL, league_file_bytes, league_tool  # noqa: E402
from league_boards import link_boxes, node_lines, read_league_file  # noqa: E402
from quick_call import score_record  # noqa: E402
from session import CallerSession  # noqa: E402

SCORES = score_record("JOHN SMITH", 300) + score_record("ANN LEE", 100)


class LeagueTool(DoorTest):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="vistrels-league-tool-")
        self.game = GameDirectory(path=os.path.join(self.root, "game"), score_file=SCORES).path
        self.outbound = os.path.join(self.root, "outbound")
        self.inbound = os.path.join(self.root, "inbound")
        os.makedirs(self.inbound)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def setup_member(self, *extra):
        return league_tool(self.game, "setup", "--league=VTL", "--address=2:250/2", "--tag=ALPHA",
                           "--hub=2:250/1", "--outbound=" + self.outbound,
                           "--inbound=" + self.inbound, *extra, check=False)

    def exported(self):
        out = os.path.join(self.game, "league", "out")
        files = {}
        for name in sorted(os.listdir(out)):
            with open(os.path.join(out, name), "rb") as f:
                files[name] = read_league_file(f.read())
        return files

    def test_exit_statuses(self):
        self.assertEqual(subprocess.run([LEAGUE_TOOL, "--help"], capture_output=True).returncode, 0)
        cases = [
            ("no league.cfg", ["toss"], 1),
            ("an unknown command", ["play"], 2),
            ("a setup value that is wrong", ["setup", "--tag=alpha"], 2),
            ("a setup option unknown", ["setup", "--colour=red"], 2),
        ]
        for what, args, status in cases:
            self.assertEqual(league_tool(self.game, *args, check=False)[0], status, what)
        self.assertEqual(self.setup_member()[0], 0)
        self.assertEqual(league_tool(self.game, "new-season", check=False)[0], 2, "not a hub")
        with open(os.path.join(self.inbound, "JUNK.VLG"), "wb") as f:
            f.write(b"not a league file\n")
        self.assertEqual(league_tool(self.game, "toss", check=False)[0], 3, "a file set aside")
        self.assertTrue(os.path.exists(os.path.join(self.game, "league", "bad", "JUNK.VLG")))
        with open(os.path.join(self.game, "league.std"), "wb") as f:
            f.write(b"VISTRELS LEAGUE 1\nleague VTL\n")
        code, text = league_tool(self.game, "toss", check=False)
        self.assertEqual(code, 4, "damaged standings")
        self.assertIn("league.std: truncated", text)
        with open(os.path.join(self.game, "league.std"), "rb") as f:
            self.assertEqual(f.read(), b"VISTRELS LEAGUE 1\nleague VTL\n", "left for the sysop")

    def setup_hub(self, *extra, check=True):
        return league_tool(self.game, "setup", "--league=VTL", "--role=hub", "--address=2:250/1",
                           "--tag=HUB", "--outbound=" + self.outbound, "--inbound=" + self.inbound,
                           "--flavour=hold", "--member=2:250/2,ALPHA", "--member=2:250/3,BETA",
                           *extra, check=check)

    def test_setup_prints_the_binkd_lines(self):
        code, text = self.setup_member("--password=pw", "--hub-host=hub.example.org:24554",
                                       "--inbound-nonsecure=/spool/unsafe")
        self.assertEqual(code, 0, text)
        box = os.path.join(self.inbound, "league-from-2.250.1")
        self.assertEqual(link_boxes(self.game), {"2:250/1": box})
        self.assertTrue(os.path.isdir(box), "the box made")
        lines = text.split("# binkd.conf", 1)[1].split("\n")
        self.assertIn("node 2:250/1@fidonet hub.example.org:24554 pw - - " + box, lines)
        self.assertIn("inbound " + self.inbound, lines)
        self.assertIn("inbound-nonsecure /spool/unsafe", lines)
        self.assertIn('exec "/usr/bin/vistrels-league toss --game-dir=%s" *.vlg' % self.game, lines)
        self.assertIn("# Agree each node line's session password with the board at its other "
                      "end: its", lines)

    def test_setup_makes_a_password_for_each_link_unless_given(self):
        made = []
        for _ in range(2):
            code, text = self.setup_member()
            self.assertEqual(code, 0, text)
            made.append(node_lines(text)["2:250/1"][0])
        code, text = league_tool(self.game, "setup", "--league=VTL", "--address=2:250/2",
                                 "--tag=ALPHA", "--hub=2:250/1", "--outbound=" + self.outbound,
                                 "--inbound=" + self.inbound,
                                 env={"VISTRELS_LEAGUE_PASSWORD": "fromEnv9"})
        self.assertEqual(node_lines(text)["2:250/1"][0], "fromEnv9", "a member's from the environment")
        code, text = self.setup_hub("--password=2:250/3:betaWord")
        self.assertEqual(code, 0, text)
        hub = node_lines(text)
        self.assertEqual(hub["2:250/3"], ("betaWord", os.path.join(self.inbound,
                                                                   "league-from-2.250.3")))
        made.append(hub["2:250/2"][0])
        for word in made:
            self.assertRegex(word, r"^[A-Za-z0-9]{16,}$")
        self.assertEqual(len(set(made)), 3, "each made anew")
        self.assertNotIn("PASSWORD", text)
        with open(os.path.join(self.game, "league.cfg")) as f:
            config = f.read()
        for word in made + ["betaWord"]:
            self.assertNotIn(word, config)

    def test_setup_refuses_a_password_it_cannot_use(self):
        cases = [("a hub's word without a member's address", ["--password=s3cr3t"]),
                 ("a hub's word for a board not a member", ["--password=2:250/9:s3cr3t"]),
                 ("a word with a blank", ["--password=2:250/2:two s3cr3t"])]
        for what, options in cases:
            code, text = self.setup_hub(*options, check=False)
            self.assertEqual(code, 2, what)
            self.assertNotIn("s3cr3t", text, "the word never told: " + what)
        self.assertEqual(self.setup_member("--password=a,b")[0], 2, "a comma")
        self.assertEqual(self.setup_member("--password=a", "--password=b")[0], 2, "two words")
        self.assertFalse(os.path.exists(os.path.join(self.game, "league.cfg")), "none written")

    def test_the_flow_file_waits_for_binkds_busy_flag(self):
        self.setup_member()
        os.makedirs(self.outbound)
        busy = os.path.join(self.outbound, "00fa0001.bsy")
        open(busy, "w").close()
        flow = os.path.join(self.outbound, "00fa0001.clo")
        threading.Timer(1.0, os.remove, [busy]).start()
        started = time.monotonic()
        self.assertEqual(league_tool(self.game, "export")[0], 0)
        self.assertGreaterEqual(time.monotonic() - started, 0.9, "waited for the flag")
        with open(flow) as f:
            self.assertEqual(f.read(), "^%s/league/out/ALPHA-00000001.vlg\n" % self.game)
        self.assertFalse(os.path.exists(busy), "our own flag removed")
        league_tool(self.game, "export")
        with open(flow) as f:
            self.assertEqual(len(f.read().split("\n")), 3, "one line a file, none twice")

    def test_a_flag_a_killed_run_left_is_taken_over(self):
        self.setup_member()
        os.makedirs(self.outbound)
        dead = subprocess.Popen(["true"])
        dead.wait()
        busy = os.path.join(self.outbound, "00fa0001.bsy")
        with open(busy, "w") as f:
            f.write("vistrels-league %d\n" % dead.pid)
        started = time.monotonic()
        self.assertEqual(league_tool(self.game, "export")[0], 0)
        self.assertLess(time.monotonic() - started, 10, "not waited for")
        self.assertFalse(os.path.exists(busy))
        self.assertTrue(os.path.exists(os.path.join(self.outbound, "00fa0001.clo")))

    def test_exports_carry_the_changes_or_everyone_when_asked(self):
        self.setup_member()
        league_tool(self.game, "export")
        with open(os.path.join(self.game, "wexlan.usr"), "r+b") as f:
            f.write(score_record("JOHN SMITH", 450))
        league_tool(self.game, "export")
        files = self.exported()
        self.assertEqual([h["whole"] for h, _ in files.values()], [["yes"], ["no"]])
        self.assertEqual([p for _, p in files.values()],
                         [{("ALPHA", "JOHN SMITH"): 300, ("ALPHA", "ANN LEE"): 100},
                          {("ALPHA", "JOHN SMITH"): 450}])
        self.assertEqual(league_tool(self.game, "export", "--whole")[0], 0)
        self.assertEqual(list(self.exported().values())[-1][1],
                         {("ALPHA", "JOHN SMITH"): 450, ("ALPHA", "ANN LEE"): 100})

    def test_a_file_box_takes_the_file_itself(self):
        box = os.path.join(self.root, "box")
        self.assertEqual(self.setup_member("--filebox=" + box)[0], 0)
        self.assertEqual(league_tool(self.game, "export")[0], 0)
        self.assertEqual(os.listdir(box), ["ALPHA-00000001.vlg"])
        self.assertFalse(os.path.exists(self.outbound))

    def test_a_hub_sends_a_board_only_its_latest_standings(self):
        self.setup_hub()
        for sequence in (1, 2):
            box = link_boxes(self.game)["2:250/2"]
            with open(os.path.join(box, "ALPHA-%08d.vlg" % sequence), "wb") as f:
                f.write(league_file_bytes(sequence=sequence, season=1,
                                          records=[("ALPHA", sequence, "2026-12-21", "X")]))
            self.assertEqual(league_tool(self.game, "toss")[0], 0)
        for tag, flow in (("ALPHA", "00fa0002.hlo"), ("BETA", "00fa0003.hlo")):
            waiting = os.path.join(self.game, "league", "out", tag)
            self.assertEqual(os.listdir(waiting), ["HUB-00000002.vlg"], tag)
            with open(os.path.join(self.outbound, flow)) as f:
                self.assertEqual(f.read(), "^%s/HUB-00000002.vlg\n" % waiting)

    def test_the_league_page_before_any_standings(self):
        self.setup_member()
        with CallerSession(GameFiles(self.game)) as call:
            call.wait_for("Your Choice? >", row=20)
            call.send("B\r")
            call.wait_for("Press (L) for the League or (ENTER) to Continue", row=23)
            call.send("L")
            call.wait_for("The league's standings have not come in yet.")
            call.send("\r")
            call.wait_for("Your Choice? >", row=20)
            call.send("Q\rN")
            self.assertEqual(call.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
