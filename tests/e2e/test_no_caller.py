"""A start with nobody to play is refused, not played: LOCAL from a process
with no terminal, a remote call on /dev/null, a closed line or one at its
end. One node, one call: a second call on a busy node is turned away on
both sides while the first plays on, a killed door frees its node, and the
door server's door-node.sh takes the same lock the door holds."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from caller_lines import Dial, NoCaller, free_port  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import BINARY_DIR, SOURCE_DIR, GameDirectory, file_text  # noqa: E402
from session import CallerSession  # noqa: E402

NO_TERMINAL = ("vistrels: LOCAL: no terminal to play on; a BBS starts the door for its caller"
               " with /FD")
NOBODY = ("vistrels: /FD: nobody on the caller's line (standard input and output): /dev/null"
          " or at its end")
NOT_OPEN = "vistrels: /FD: the caller's line (standard input and output) is not open"
BUSY_TEXT = "This node is in use by another call."


class NoCallerTest(DoorTest):
    def setUp(self):
        self.game = GameDirectory()
        self.drop_file = self.game.read("door.sys")
        self.calls = []

    def tearDown(self):
        for call in self.calls:
            call.close()
        self.game.cleanup()

    def call(self, **options):
        call = CallerSession(self.game, **options)
        self.calls.append(call)
        return call

    def assert_refused(self, call, status, told, logged):
        self.assertEqual(call.wait_exit(), status)
        self.assertEqual(file_text(call.stderr_path), told)
        self.assertTrue(self.game.read("TREVANE.ERR").startswith(logged), call.report())
        self.assertEqual(self.game.read("door.sys"), self.drop_file, "nothing written back")
        self.assertFalse(os.path.exists(self.game.file("wexlan.usr")), "no game was played")

    def quit(self, call):
        call.send("Q\r")
        call.wait_for("Would you like to see the Top Ten List?")
        call.send("n")
        self.assertEqual(call.wait_exit(), 0)

    def test_local_without_a_terminal_ends_at_once(self):
        # The session is a new one (setsid): no controlling terminal.
        call = self.call(args=("door.cfg", "LOCAL"), line=NoCaller("null"))
        self.assert_refused(call, 5, NO_TERMINAL, b"Trevane: ERROR #  68 ")

    def test_a_line_with_nobody_on_it_is_refused_without_write_back(self):
        for kind, told in (("null", NOBODY), ("ended", NOBODY), ("null output", NOBODY),
                           ("closed", NOT_OPEN)):
            with self.subTest(kind):
                if os.path.exists(self.game.file("TREVANE.ERR")):
                    os.remove(self.game.file("TREVANE.ERR"))
                call = self.call(line=NoCaller(kind))
                self.assert_refused(call, 5, told, b"Trevane: ERROR #  68 ")

    def test_a_second_call_on_a_busy_node_is_turned_away_while_the_first_plays_on(self):
        first = self.call()
        first.wait_for("Your Choice? >", row=20)
        second = self.call(stderr_name="second.stderr")
        self.assertEqual(second.wait_exit(), 7)
        self.assertIn(BUSY_TEXT, second.screen_text(), "the caller is told")
        self.assertEqual(file_text(second.stderr_path), "vistrels: node 1 is busy: another call "
                         "holds %s/run/node1.lock" % os.path.realpath(self.game.path))
        self.assertTrue(self.game.read("TREVANE.ERR").startswith(b"Trevane: ERROR #  55 "))
        first.send("H\r")  # the first call plays on
        first.wait_for("Press (ENTER) to Continue")
        first.send("\r\r\r")
        first.wait_for("Your Choice? >", row=20)
        self.quit(first)
        self.assertNotEqual(self.game.read("door.sys"), self.drop_file,
                            "the first call's write-back")

    def test_a_killed_door_frees_its_node(self):
        first = self.call()
        first.wait_for("Your Choice? >", row=20)
        first.kill()
        second = self.call(stderr_name="second.stderr")
        second.wait_for("Your Choice? >", row=20)
        self.quit(second)

    def test_the_door_servers_script_holds_the_doors_own_lock(self):
        script = os.path.join(SOURCE_DIR, "data/door-node.sh")
        port = free_port()
        path = BINARY_DIR + os.pathsep + os.environ.get("PATH", "")
        served = self.call(command=["socat", "TCP-LISTEN:%d,bind=127.0.0.1,reuseaddr" % port,
                                    "EXEC:%s %s 2,nofork" % (script, self.game.path)],
                           line=Dial(port), screen=False, env={"PATH": path})
        served.wait_for(b"Your Choice? >")  # node 1, its lock taken by the script
        direct = self.call(stderr_name="direct.stderr")  # door.sys: node 1 as well
        self.assertEqual(direct.wait_exit(), 7, "the script's node is the door's")
        served.send("Q\r")
        served.wait_for(b"Top Ten List?")
        served.send("n")
        self.assertEqual(served.wait_exit(), 0)
        self.assertIn(b"TEST CALLER", self.game.read("wexlan.usr"))


if __name__ == "__main__":
    unittest.main()
