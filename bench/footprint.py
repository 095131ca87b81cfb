"""The installed door's footprint: `cmake --install --strip` of the build tree into a scratch
DESTDIR, the size of each installed program beside the build tree's door, and the peak
resident memory (/usr/bin/time's %M) of a whole call on a pty and of a LOCAL call under tmux,
beside /bin/true's measured the same way in the same run (median of 5 each).
Usage: /usr/bin/python3 bench/footprint.py [BUILD_DIR]"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "../build"))
os.environ["VISTRELS_BINARY_DIR"] = BUILD
sys.path.insert(0, os.path.join(HERE, "../tests/e2e"))
from session import CallerSession, door_sys_lines, write_lines  # noqa: E402
from test_install import GameDirectory, install, play_a_whole_call  # noqa: E402
from tmux_session import Tmux  # noqa: E402

RUNS = 5


def peak_kib(report):
    with open(report) as f:
        return int(f.read().split()[-1])


def reference_kib(scratch):
    report = os.path.join(scratch, "true.rss")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, "/bin/true"], check=True)
    return peak_kib(report)


def game_directory(bin_dir, scratch, run):
    game = GameDirectory(os.path.join(scratch, "game%d" % run))
    subprocess.run([os.path.join(bin_dir, "vistrels-clues"), "setup", game.path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(game.file("door.cfg"), "w") as f:
        f.write("%s\nTest BBS\nJoe\nSysop\nVistrels\nY\n" % game.file("door.sys"))
    write_lines(game.file("door.sys"), door_sys_lines(name="JANE DOE"), "\r\n")
    return game


def whole_call_kib(door, game):
    report = game.file("door.rss")
    call = CallerSession(game, program="/usr/bin/time",
                         args=("-f", "%M", "-o", report, door, "door.cfg", "/FD"))
    try:
        assert play_a_whole_call(call, game.file("clues.csv"), "Jane Doe") == 0
    finally:
        call.close()
    return peak_kib(report)


def local_call_kib(door, game):
    report = game.file("local.rss")
    tmux = Tmux()
    try:
        tmux.start("/usr/bin/time -f %%M -o %s %s door.cfg LOCAL" % (report, door),
                   cwd=game.path, env={"TERM": "screen-256color"})
        for keys, shown in (("", "Your Choice? >"), ("P", "[C]lue"), ("C", "Clue 1 >"),
                            ("Q", "[P]lay"), ("Q", "Top Ten List?")):
            if keys:
                tmux.text(keys)
                tmux.keys("Enter")
            tmux.wait_for(shown)
        tmux.text("n")
        tmux.wait_dead()
    finally:
        tmux.kill()
    return peak_kib(report)


def main():
    scratch = tempfile.mkdtemp(prefix="vistrels-footprint-")
    try:
        root = os.path.join(scratch, "root")
        install(root)
        bin_dir = os.path.join(root, "usr/bin")
        for program in sorted(os.listdir(bin_dir)):
            print("installed %-17s %9d bytes" % (program,
                                                 os.path.getsize(os.path.join(bin_dir, program))))
        print("build tree vistrels  %9d bytes (%s, unstripped)" % (
            os.path.getsize(os.path.join(BUILD, "vistrels")), build_type()))
        door = os.path.join(bin_dir, "vistrels")
        whole, local, reference = [], [], []
        for run in range(RUNS):
            game = game_directory(bin_dir, scratch, run)
            whole.append(whole_call_kib(door, game))
            local.append(local_call_kib(door, game))
            reference.append(reference_kib(scratch))
        true_kib = statistics.median(reference)
        for name, figures in (("whole call on a pty", whole), ("LOCAL call under tmux", local)):
            kib = statistics.median(figures)
            print("peak RSS, %-22s %6.2f MiB  (/bin/true %.2f MiB, ratio %.1f)" % (
                name, kib / 1024, true_kib / 1024, kib / true_kib))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def build_type():
    with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1].strip() or "Release, the default"
    return "?"


if __name__ == "__main__":
    main()
