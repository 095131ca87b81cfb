"""SIGKILL at any moment of a quit (score save, top-ten and bulletin rewrite,
drop-file write-back), a few hundred times: every file is left as it was or
as the quit makes it, whole, and the next call works and clears what the
killed door left."""
import os
import random
import shutil
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import quick_call as q  # noqa: E402
from diagnosis import DoorTest  # noqa: E402

DIRECTORIES = 4
KILLS_EACH = 75
CALLERS = ["JOHN SMITH", "ANN LEE"]


def straddling_record():
    """A record number whose score field crosses a 4096-byte page boundary."""
    k = 1
    while ((k - 1) * q.SCORE_RECORD + 25) % 4096 <= 4092:
        k += 1
    return k


def starting_scores():
    """JOHN SMITH's score field crosses a page; ANN LEE's lies inside one."""
    k = straddling_record()
    records = [q.score_record("FILLER %d" % i, i) for i in range(1, k)]
    records.insert(k - 1, q.score_record("JOHN SMITH", 1000))
    records.insert(10, q.score_record("ANN LEE", 2000))
    return b"".join(records)


def text_lines(data):
    return data.split(b"\r\n")


class KillAnytime(DoorTest):
    def check_whole(self, old, now, caller, written_back_lines):
        """Each file is its old version or a whole new one."""
        self.assertEqual(len(now["wexlan.usr"]) % q.SCORE_RECORD, 0, "no torn record")
        before, after = q.scores_of(old["wexlan.usr"]), q.scores_of(now["wexlan.usr"])
        self.assertEqual(set(after), set(before))
        for name, score in after.items():
            allowed = {before[name], before[name] + 100} if name == caller else {before[name]}
            self.assertIn(score, allowed, name)
        for name, lines in (("Wexlan.BUL", 12), ("Wexlan.BLT", 15), ("WexlanG.BLT", 15)):
            if now.get(name) != old.get(name):
                self.assertEqual(len(text_lines(now[name])), lines, name)
                self.assertEqual(text_lines(now[name])[-1], b"", name + " ends its last line")
        if now["door.sys"] != old["door.sys"]:
            lines = now["door.sys"].split(b"\n")
            self.assertEqual(len(lines), written_back_lines)
            self.assertEqual(lines[9].decode(), caller)

    def check_next_call(self, path, caller):
        """The call after a kill: it works and clears what was left. Returns
        how long its quit took."""
        before = q.scores_of(q.read_files(path)["wexlan.usr"])[caller]
        code, quit_seconds = q.timed_call(path)
        self.assertEqual(code, 0)
        files = q.read_files(path)
        self.assertEqual(q.scores_of(files["wexlan.usr"])[caller], before + 100)
        self.assertEqual(q.temporaries(path), [], "the call cleared the stale temporary files")
        shown = {name.upper(): score for name, score in q.top_ten_of(files["Wexlan.BUL"])}
        self.assertEqual(shown[caller], before + 100, "the top ten shows the stored score")
        return quit_seconds

    def kill_during_quit(self, path, delay):
        """True when the door was still at its quit when killed."""
        with q.QuickCall(path) as call:
            q.win_and_reach_quit(call)
            call.send(q.QUIT_KEYS)
            time.sleep(delay)
            alive = call.process.poll() is None
            call.kill()
            return alive

    def run_directory(self, seed, outcome):
        rng = random.Random(seed)
        path = q.make_game_dir(score_file=starting_scores())
        try:
            code, quit_seconds = q.timed_call(path)
            self.assertEqual(code, 0)
            written_back_lines = len(q.read_files(path)["door.sys"].split(b"\n"))
            for round in range(KILLS_EACH):
                caller = CALLERS[round % len(CALLERS)]
                q.write_drop_file(os.path.join(path, "door.sys"), caller)
                old = q.read_files(path)
                outcome["killed"] += self.kill_during_quit(path, rng.uniform(0, quit_seconds))
                now = q.read_files(path)
                self.check_whole(old, now, caller, written_back_lines)
                stage = tuple(now.get(name) != old.get(name)
                              for name in ("wexlan.usr", "Wexlan.BLT", "Wexlan.BUL", "door.sys"))
                outcome["stages"][stage] = outcome["stages"].get(stage, 0) + 1
                outcome["left temporaries"] += bool(q.temporaries(path))
                quit_seconds = 0.7 * quit_seconds + 0.3 * self.check_next_call(path, caller)
                outcome["rounds"] += 1
        except Exception as failure:  # reported by the main thread
            outcome["failure"] = failure
        finally:
            shutil.rmtree(path, ignore_errors=True)

    def test_kill_during_quit(self):
        outcomes = [{"killed": 0, "left temporaries": 0, "rounds": 0, "failure": None, "stages": {}}
                    for _ in range(DIRECTORIES)]
        threads = [threading.Thread(target=self.run_directory, args=(seed, outcomes[seed]))
                   for seed in range(DIRECTORIES)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for outcome in outcomes:
            if outcome["failure"]:
                raise outcome["failure"]
        killed = sum(o["killed"] for o in outcomes)
        print("%d kills during a quit, %d left temporary files" %
              (killed, sum(o["left temporaries"] for o in outcomes)))
        stages = {}
        for outcome in outcomes:
            for stage, count in outcome["stages"].items():
                stages[stage] = stages.get(stage, 0) + count
        print("files new after a kill (score, plain bulletin, top-ten data, DOOR.SYS): count")
        for stage in sorted(stages):
            print("  %s: %d" % ("".join("N" if new else "o" for new in stage), stages[stage]))
        self.assertEqual(sum(o["rounds"] for o in outcomes), DIRECTORIES * KILLS_EACH)
        self.assertGreater(killed, DIRECTORIES * KILLS_EACH // 4, "most kills hit a live quit")


if __name__ == "__main__":
    unittest.main()
