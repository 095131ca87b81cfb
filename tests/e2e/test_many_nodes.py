"""32 nodes at once on one game directory, a few hundred calls in all: new
callers, returning callers, the same caller on several nodes at the same
moment. No point is lost, every caller has one record, the top ten is that
of the score file, and no temporary file is left."""
import os
import shutil
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import quick_call as q  # noqa: E402
from diagnosis import DoorTest  # noqa: E402

NODES = 32
CALLS_EACH = 10
REGULARS = 8  # each regular caller plays on four nodes at once


def caller_for(node, round):
    if round % 2 == 0:
        return "REGULAR %d" % (node % REGULARS)
    return "NEW %d-%d" % (node, round)


class ManyNodes(DoorTest):
    def run_node(self, path, node, failures):
        config = "node%d.cfg" % node
        drop_file = "node%d/door.sys" % node
        q.write_config(path, config, drop_file)
        try:
            for round in range(CALLS_EACH):
                q.write_drop_file(os.path.join(path, drop_file), caller_for(node, round),
                                  node=node + 1)
                with q.QuickCall(path, config=config) as call:
                    q.win_and_reach_quit(call, timeout=120)
                    call.send(q.QUIT_KEYS)
                    self.assertEqual(call.wait_exit(timeout=120), 0, call.report())
        except Exception as failure:
            failures.append((node, failure))

    def test_thirty_two_nodes(self):
        path = q.make_game_dir()
        try:
            failures = []
            nodes = [threading.Thread(target=self.run_node, args=(path, n, failures))
                     for n in range(NODES)]
            for node in nodes:
                node.start()
            for node in nodes:
                node.join()
            self.assertEqual(failures, [])

            expected = {}
            for node in range(NODES):
                for round in range(CALLS_EACH):
                    name = caller_for(node, round)
                    expected[name] = expected.get(name, 0) + 100
            data = q.read_files(path)["wexlan.usr"]
            self.assertEqual(len(data), len(expected) * q.SCORE_RECORD, "one record a caller")
            self.assertEqual(q.scores_of(data), expected, "no point lost")

            top = q.top_ten_of(q.read_files(path)["Wexlan.BUL"])
            for name, score in top:
                self.assertEqual(score, expected[name.upper()], name)
            best = sorted(expected.values(), reverse=True)[:10]
            self.assertEqual([score for _, score in top], best)
            self.assertEqual(q.temporaries(path), [])
            for node in range(NODES):
                self.assertEqual(q.temporaries(os.path.join(path, "node%d" % node)), [])
        finally:
            shutil.rmtree(path, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
