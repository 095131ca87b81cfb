#!/usr/bin/env python3
"""Peak memory of a call whose drop file is huge, beside the same call with an
ordinary one measured in the same run: the readers read a drop file only as
far as its lines go, so memory must not grow with the file.
    bench/dropfile_memory.py [megabytes, default 200]
The door runs in FOSSIL mode on a silent pipe and is ended after 1.5 s."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
BUILD = os.environ.get("BUILD_DIR", os.path.join(ROOT, "build"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from session import door_sys_lines  # noqa: E402

CLUES = "answer,clue1,clue2,clue3,clue4,clue5\nADA LOVELACE,a,b,c,d,e\n"


def high_water_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def peak_rss_of_a_call(game, door_sys_bytes_writer):
    """The door's own high-water mark (its rusage would count the memory of
    the Python process it was forked from), sampled while the call waits on
    a line that stays silent, the drop file long read."""
    with open(os.path.join(game, "door.sys"), "wb") as f:
        door_sys_bytes_writer(f)
    door = subprocess.Popen([os.path.join(BUILD, "vistrels"), "door.cfg", "/FD"], cwd=game,
                            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    peak = 0
    deadline = time.time() + 1.5
    while time.time() < deadline and door.poll() is None:
        peak = max(peak, high_water_kib(door.pid))
        time.sleep(0.02)
    door.send_signal(signal.SIGTERM)
    door.stdin.close()
    door.wait()
    return peak


def main():
    megabytes = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    lines = "".join(line + "\r\n" for line in door_sys_lines()[1:]).encode()
    filler = b"X" * (1024 * 1024)
    game = tempfile.mkdtemp(prefix="vistrels-bench-")
    try:
        with open(os.path.join(game, "clues.csv"), "w") as f:
            f.write(CLUES)
        subprocess.run([os.path.join(BUILD, "cluetool"), "build", "clues.csv", "data.inf"],
                       cwd=game, check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(game, "door.cfg"), "w", newline="") as f:
            f.write("door.sys\r\nBench BBS\r\nJoe\r\nSysop\r\nVistrels\r\nY\r\n")

        def ordinary(f):
            f.write(lines)

        def lines_after(f):
            f.write(lines)
            for _ in range(megabytes):
                f.write(filler[:-2] + b"\r\n")

        def one_long_line(f):
            f.write(lines[:lines.index(b"COMMENT")])
            for _ in range(megabytes):
                f.write(filler)
            f.write(b"\r\n0\r\n0\r\n")

        reference = peak_rss_of_a_call(game, ordinary)
        print("DOOR.SYS of 52 lines (%d bytes): peak RSS %.1f MiB (reference)"
              % (len(lines), reference / 1024))
        for name, writer in (("%d MB of lines after its 52" % megabytes, lines_after),
                             ("a %d MB line 50" % megabytes, one_long_line)):
            peak = peak_rss_of_a_call(game, writer)
            print("DOOR.SYS with %s: peak RSS %.1f MiB, %.2fx the reference"
                  % (name, peak / 1024, peak / reference))
    finally:
        shutil.rmtree(game, ignore_errors=True)


if __name__ == "__main__":
    main()
