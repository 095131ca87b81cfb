"""--node=auto, as a door server starts the door: 20 callers at once take
nodes 1 to 20 (each reading its own node's drop file through %NODE%, each
listed by vistrels-monitor), the 21st with --max-nodes=20 is shown one clear
screen and turned away (status 7), and a killed door's node is the next
call's."""
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import quick_call as q  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import BINARY_DIR, GameFiles  # noqa: E402
from session import CallerSession  # noqa: E402
from tmux_session import Tmux  # noqa: E402

MONITOR = os.path.join(BINARY_DIR, "vistrels-monitor")
NODES = 20
AUTO = {"VISTRELS_NODE": "auto", "VISTRELS_MAX_NODES": str(NODES)}


def caller_of(node):
    return "CALLER %d" % node


class NodeAllocation(DoorTest):
    def setUp(self):
        self.path = q.make_game_dir()
        self.addCleanup(shutil.rmtree, self.path, True)
        q.write_config(self.path, "door.cfg", "nodes/node%NODE%/door.sys")
        # Each node's drop file names its own caller; line 4 says node 1 for
        # all, and the node the door takes wins over it.
        for node in range(1, NODES + 2):
            q.write_drop_file(os.path.join(self.path, "nodes/node%d/door.sys" % node),
                              caller_of(node), node=1)
        self.calls = 0

    def call(self, screen=False):
        self.calls += 1
        call = CallerSession(GameFiles(self.path), env=AUTO, screen=screen,
                             stderr_name="call%d.stderr" % self.calls)
        self.addCleanup(call.close)
        return call

    def listed_nodes(self):
        """{node: caller} of vistrels-monitor's list, both its pages."""
        tmux = Tmux(80, 25)
        self.addCleanup(tmux.kill)
        tmux.start(MONITOR, cwd=self.path, env={"TERM": "screen-256color"})
        listed = {}
        for page, downs in (("Calls 1-19 of 20", 0), ("Calls 2-20 of 20", 19)):
            tmux.keys(*["Down"] * downs)
            tmux.wait_for(page)
            for row in tmux.rows()[3:22]:
                words = row.split()
                if len(words) > 2 and words[0].isdigit() and words[1] == "CALLER":
                    listed[int(words[0])] = " ".join(words[1:3])
        return listed

    def test_twenty_at_once_the_twenty_first_turned_away_and_a_killed_node_freed(self):
        calls = [self.call() for _ in range(NODES)]
        for call in calls:
            call.wait_for(q.MENU_PROMPT, timeout=60)
        self.assertEqual(self.listed_nodes(), {n: caller_of(n) for n in range(1, NODES + 1)},
                         "nodes 1-20, each call on the node whose drop file it read")

        turned_away = self.call(screen=True)
        self.assertEqual(turned_away.wait_exit(), 7, turned_away.report())
        rows = [row.rstrip() for row in turned_away.terminal.display]
        self.assertEqual(rows[0], "All 20 nodes are in use.  Please call again later.",
                         "one clear screen")
        self.assertEqual([row for row in rows[1:] if row],
                         ["The door could not start. The sysop has been told."],
                         "then only the line of every start refused")
        self.assertIn("all 20 nodes are busy", q.read_files(self.path)["call21.stderr"].decode())

        killed = calls[4]
        killed.kill()
        with self.call() as next_call:
            q.win_and_reach_quit(next_call, timeout=60)
            next_call.send(q.QUIT_KEYS)
            self.assertEqual(next_call.wait_exit(), 0, next_call.report())
        scores = q.scores_of(q.read_files(self.path)["wexlan.usr"])
        self.assertEqual(scores[caller_of(5)], 100, "the next call took node 5's drop file")
        for call in calls:
            if call is not killed:
                call.send(q.QUIT_KEYS)
                self.assertEqual(call.wait_exit(), 0, call.report())


if __name__ == "__main__":
    unittest.main()
