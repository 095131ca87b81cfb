"""Hang-ups each followed by the BBS's SIGHUP: the door is started on a pty
that is its controlling terminal (as a BBS starts it), the caller plays a
few keys of the scripted call, the pty is closed and a SIGHUP follows 0, 1
or 5 ms later. Counts the exits by a signal, the exits other than 0 and the
drop files not written back.

    /usr/bin/python3 bench/hangup_signals.py [CALLS] [AT_ONCE]
"""
import os
import sys
import time
from collections import Counter
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
from test_hangup_every_key import NAME, SCRIPT, play_and_hang_up  # noqa: E402

DELAYS_MS = (0, 1, 5)


def one_call(number):
    keys = number % len(SCRIPT)
    delay = DELAYS_MS[number % len(DELAYS_MS)]
    result = play_and_hang_up(keys, True, delay / 1000)
    lines = result["drop_file"]
    # The door writes the date back in its own form (MM-DD-YY).
    written_back = lines[9] == NAME and "01-15-94" in lines
    return result["code"], written_back, keys, delay


def main():
    calls = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    at_once = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    started = time.time()
    with ThreadPoolExecutor(max_workers=at_once) as pool:
        results = list(pool.map(one_call, range(calls)))
    codes = Counter(code for code, _, _, _ in results)
    killed = [(keys, delay, code) for code, _, keys, delay in results if code < 0]
    not_written = sum(1 for _, written, _, _ in results if not written)
    print("%d calls in %.0f s, %d at once" % (calls, time.time() - started, at_once))
    print("exit statuses: %s" % dict(sorted(codes.items())))
    print("deaths by signal: %d %s" % (len(killed), killed[:10]))
    print("drop files not written back: %d" % not_written)


if __name__ == "__main__":
    main()
