"""The league tool with many players: a member board's whole export of its
score file and the hub's toss of that file (merge, standings, bulletins and
the standings queued for two boards), for 10,000 and 1,000,000 players, and
the peak memory of each (median of RUNS); the reference is reading the same
files once through.
Run after a build: /usr/bin/python3 bench/league_toss.py [PLAYERS...]"""
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "../tests/e2e"))
from league_boards import LEAGUE_TOOL, league_tool, link_boxes  # noqa: E402

RUNS = 3


def score_file(path, players):
    with open(path, "wb") as f:
        for k in range(players):
            f.write(("PLAYER %d" % k).encode().ljust(25) + struct.pack("<i", k * 7 % 100000))


def timed(game, *args):
    """Seconds and peak KiB (the run's own, from wait4) of one run of the tool."""
    started = time.monotonic()
    run = subprocess.Popen([LEAGUE_TOOL, *args, "--game-dir=" + game], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(run.pid, 0)
    seconds = time.monotonic() - started
    run.returncode = os.waitstatus_to_exitcode(status)
    if run.returncode != 0:
        raise SystemExit("vistrels-league %s: %d" % (" ".join(args), run.returncode))
    return seconds, usage.ru_maxrss


def read_through(path):
    started = time.monotonic()
    with open(path, "rb") as f:
        while f.read(1 << 20):
            pass
    return time.monotonic() - started


def setup(root):
    dirs = {name: os.path.join(root, name) for name in ("hub", "member", "spool")}
    for path in dirs.values():
        os.makedirs(path)
    spool = dirs["spool"]
    league_tool(dirs["hub"], "setup", "--league=VTL", "--role=hub", "--address=2:250/1",
                "--tag=HUB", "--outbound=" + spool + "/hub-out", "--inbound=" + spool + "/hub-in",
                "--member=2:250/2,ALPHA", "--member=2:250/3,BETA")
    league_tool(dirs["member"], "setup", "--league=VTL", "--address=2:250/2", "--tag=ALPHA",
                "--hub=2:250/1", "--outbound=" + spool + "/out", "--inbound=" + spool + "/in")
    return dirs


def measure(players):
    exports, tosses = [], []
    for _ in range(RUNS):
        root = tempfile.mkdtemp(prefix="vistrels-league-bench-")
        try:
            dirs = setup(root)
            score_file(os.path.join(dirs["member"], "wexlan.usr"), players)
            exports.append(timed(dirs["member"], "export", "--whole"))
            out = os.path.join(dirs["member"], "league", "out")
            made = os.path.join(out, os.listdir(out)[0])
            shutil.copy(made, link_boxes(dirs["hub"])["2:250/2"])
            size = os.path.getsize(made)
            read = read_through(made) + read_through(os.path.join(dirs["member"], "wexlan.usr"))
            tosses.append(timed(dirs["hub"], "toss"))
        finally:
            shutil.rmtree(root, ignore_errors=True)
    median = lambda runs, i: statistics.median(run[i] for run in runs)  # noqa: E731
    print("%9d players: export %.3f s (%.0f MiB peak), toss %.3f s (%.0f MiB peak); "
          "league file %.1f MB; reading it and the score file once through %.3f s"
          % (players, median(exports, 0), median(exports, 1) / 1024, median(tosses, 0),
             median(tosses, 1) / 1024, size / 1e6, read))


if __name__ == "__main__":
    for count in [int(a) for a in sys.argv[1:]] or [10000, 1000000]:
        measure(count)
