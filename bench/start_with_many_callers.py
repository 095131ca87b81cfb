"""Start to the main menu with 1,000,000 score records (the caller's record
last) against 1 record, and the door's resident memory at the menu, measured
in the same run (warm cache, median of several calls).
Run after a build: /usr/bin/python3 bench/start_with_many_callers.py"""
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
import quick_call as q  # noqa: E402

RUNS = 7
CALLER = "JOHN SMITH"


def score_file(count):
    filler = b"".join(q.score_record("CALLER %d" % k, k) for k in range(1, count))
    return filler + q.score_record(CALLER, 100)


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def start_to_menu(path):
    """Seconds from the start to the main menu, and KiB resident there."""
    started = time.time()
    call = q.QuickCall(path, lean=True)
    try:
        call.wait_for(q.MAIN_MENU, timeout=30)
        seconds = time.time() - started
        return seconds, resident_kib(call.process.pid)
    finally:
        call.close()


def measure(count):
    path = q.make_game_dir(name=CALLER, score_file=score_file(count))
    try:
        start_to_menu(path)  # warms the cache
        runs = [start_to_menu(path) for _ in range(RUNS)]
        return (statistics.median(s for s, _ in runs), statistics.median(k for _, k in runs))
    finally:
        shutil.rmtree(path, ignore_errors=True)


def main():
    one_seconds, one_kib = measure(1)
    many_seconds, many_kib = measure(1000000)
    print("start to menu: 1 record %.1f ms, 1,000,000 records %.1f ms (ratio %.2f, goal < 5)" %
          (one_seconds * 1000, many_seconds * 1000, many_seconds / one_seconds))
    print("resident at the menu: 1 record %.2f MiB, 1,000,000 records %.2f MiB (goal < 4 MiB)" %
          (one_kib / 1024, many_kib / 1024))


if __name__ == "__main__":
    main()
