"""Start to menu drawn: from starting the door (FOSSIL, the caller's terminal
on a pty answering the ANSI probe at once) to the whole main menu on the
caller's screen, beside /bin/true started the same way (to its end) in the same
run; warm (everything cached) and cold (the door's program and its own
libraries dropped from the page cache first, as after a reboot).
Run after a build: /usr/bin/python3 bench/start_time.py"""
import os
import re
import statistics
import subprocess
import time

from whole_call import CLUES, CallerSession, GameDirectory
import session

RUNS = 15


def own_files():
    """The program and the libraries it loads that nothing else running here holds."""
    listed = subprocess.run(["ldd", session.VISTRELS], capture_output=True, text=True).stdout
    libraries = re.findall(r"=> (/\S+)", listed)
    return [session.VISTRELS] + [path for path in libraries if "libc.so" not in path]


def drop_from_cache(paths):
    for path in paths:
        fd = os.open(path, os.O_RDONLY)
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


def menu_time(game):
    start = time.monotonic()
    call = CallerSession(game)
    try:
        while "[Q]uit - Your Choice? >" not in call.row(20):
            call.pump(0.002)
        return time.monotonic() - start
    finally:
        call.close()


def true_time(game):
    start = time.monotonic()
    call = CallerSession(game, program="/bin/true")
    try:
        call.process.wait()
        return time.monotonic() - start
    finally:
        call.close()


def main():
    game = GameDirectory(CLUES)
    try:
        menu_time(game)  # warms the caches
        warm = statistics.median(menu_time(game) for _ in range(RUNS))
        true = statistics.median(true_time(game) for _ in range(RUNS))
        cold_times = []
        for _ in range(5):
            drop_from_cache(own_files())
            cold_times.append(menu_time(game))
        cold = statistics.median(cold_times)
    finally:
        game.cleanup()
    print("start to menu drawn: warm %.1f ms, /bin/true %.1f ms (%.1fx); cold %.1f ms (%.1fx warm)"
          % (1000 * warm, 1000 * true, warm / true, 1000 * cold, cold / warm))


if __name__ == "__main__":
    main()
