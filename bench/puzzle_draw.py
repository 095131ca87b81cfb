"""A puzzle drawn from 1,000,000 clue records against 1 record: the time
from the caller's Enter after P (or Q back in the menu, then P) to the
puzzle's pattern on the line, in the same run (warm cache, median of many
draws). Run after a build: /usr/bin/python3 bench/puzzle_draw.py"""
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
import quick_call as q  # noqa: E402

DRAWS = 30
PATTERN = b"Name is: > "


def clue_file(count):
    record = q.clue_record(q.ANSWER, ["Born in 1815", "A poet's daughter", "Babbage", "Notes",
                                      "First programmer"])
    return record * count


def draw_times(path):
    call = q.QuickCall(path, lean=True)
    times = []
    try:
        call.wait_for(q.MAIN_MENU)
        for draw in range(1, DRAWS + 1):
            started = time.time()
            call.send("P\r")
            call.wait_for(PATTERN, count=draw)
            times.append(time.time() - started)
            call.wait_for(q.MENU_PROMPT, count=2 * draw)
            call.send("Q\r")
            call.wait_for(q.MAIN_MENU, count=draw + 1)
        return statistics.median(times)
    finally:
        call.close()


def measure(count):
    path = q.make_game_dir()
    try:
        with open(os.path.join(path, "data.inf"), "wb") as f:
            f.write(clue_file(count))
        return draw_times(path)
    finally:
        shutil.rmtree(path, ignore_errors=True)


def main():
    one = measure(1)
    many = measure(1000000)
    print("puzzle draw: 1 clue record %.2f ms, 1,000,000 records %.2f ms (ratio %.2f, goal < 2 ms)"
          % (one * 1000, many * 1000, many / one))


if __name__ == "__main__":
    main()
