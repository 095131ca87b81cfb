"""A write that fails at each write of a call (a read-only file, a file-size
limit, a full disk): the error is logged, the old files stay whole, the door
exits with the status of a failure and leaves no temporary file."""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import quick_call as q  # noqa: E402
from diagnosis import DoorTest  # noqa: E402


def read_only(name):
    def sabotage(path):
        os.chmod(os.path.join(path, name), 0o444)
    return sabotage


def no_change(path):
    pass


def fill_the_disk(path):
    """Fills the filesystem; the log keeps room in its last block."""
    with open(os.path.join(path, "TREVANE.ERR"), "wb") as f:
        f.write(b"\r\n")
    try:
        with open(os.path.join(path, "filler"), "wb") as f:
            while True:
                f.write(b"\0" * 4096)
                f.flush()
    except OSError:
        pass


# name, what goes wrong, when the call meets it, the error code logged, the
# file that must stay as it was, options of the failing call. A failure at
# the start ends with the status of the game's files (4), one in the call or
# on its way out with that of a call that met a failure (6).
SCENARIOS = [
    ("score file read-only", read_only("wexlan.usr"), "start", 70, "wexlan.usr", {}),
    ("plain bulletin read-only", read_only("Wexlan.BLT"), "quit", 70, "Wexlan.BLT", {}),
    ("colour bulletin read-only", read_only("WexlanG.BLT"), "quit", 70, "WexlanG.BLT", {}),
    ("top-ten data read-only", read_only("Wexlan.BUL"), "quit", 70, "Wexlan.BUL", {}),
    ("drop file read-only", read_only("door.sys"), "quit", 70, "door.sys", {}),
    ("size limit at the bulletins", no_change, "quit", 61, "Wexlan.BLT",
     {"file_size_limit": 600}),
    ("size limit at a new caller", lambda path: q.write_drop_file(
        os.path.join(path, "door.sys"), "SOMEONE NEW"), "start", 61, "wexlan.usr",
     {"file_size_limit": 30}),
]


def mount_small_filesystem():
    """A 128 KiB tmpfs, or None where mounting is not allowed."""
    if os.geteuid() != 0 or not shutil.which("mount"):
        return None
    point = tempfile.mkdtemp(prefix="vistrels-full-")
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=128k", "tmpfs", point],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if done.returncode != 0:
        os.rmdir(point)
        return None
    return point


@contextlib.contextmanager
def game_on_a_small_filesystem():
    """A game directory on a 128 KiB tmpfs, unmounted afterwards; None (and a
    line saying the full-disk case was skipped) where mounting is not allowed."""
    point = mount_small_filesystem()
    if not point:
        yield None
        print("no small filesystem could be mounted: the full-disk case was skipped")
        return
    try:
        game = os.path.join(point, "game")
        os.mkdir(game)
        yield q.make_game_dir(game)
    finally:
        subprocess.run(["umount", point])
        os.rmdir(point)


def run_each(target, argument_lists):
    """target(*arguments) for each list at once, a thread each; returns when all have."""
    threads = [threading.Thread(target=target, args=arguments) for arguments in argument_lists]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


class WriteFailures(DoorTest):
    def run_scenario(self, path, scenario, failures):
        name, sabotage, stage, code, kept, options = scenario
        try:
            self.assertEqual(q.whole_call(path), 0)
            sabotage(path)
            old = q.read_files(path)
            drop_file = os.path.join(path, "door.sys")
            old_drop_file = os.stat(drop_file)
            with q.QuickCall(path, **options) as call:
                if stage == "quit":
                    q.win_and_reach_quit(call)
                    call.send(q.QUIT_KEYS)
                self.assertEqual(call.wait_exit(), 4 if stage == "start" else 6, name)
            now = q.read_files(path)
            self.assertEqual(now[kept], old[kept], name + ": the old file is whole")
            self.assertIn(("ERROR # %3d " % code).encode(), now.get("TREVANE.ERR", b""), name)
            self.assertEqual(q.temporaries(path), [], name)
            if sabotage is fill_the_disk:
                self.assertEqual(now["door.sys"], old["door.sys"],
                                 name + ": a drop file that cannot be written back stays whole")
            elif stage == "quit" and kept != "door.sys":
                new_drop_file = os.stat(drop_file)
                self.assertNotEqual((new_drop_file.st_ino, new_drop_file.st_mtime_ns),
                                    (old_drop_file.st_ino, old_drop_file.st_mtime_ns),
                                    name + ": the drop file is written back after the error")
        except Exception as failure:
            failures.append((name, failure))

    def test_each_write_failing(self):
        paths = [q.make_game_dir() for _ in SCENARIOS]
        failures = []
        scenarios = list(SCENARIOS)
        with game_on_a_small_filesystem() as small_game:
            if small_game:
                paths.append(small_game)
                scenarios.append(("full disk at the quit", fill_the_disk, "quit", 61,
                                  "Wexlan.BLT", {}))
            try:
                run_each(self.run_scenario, [(p, s, failures) for p, s in zip(paths, scenarios)])
                self.assertEqual(failures, [])
            finally:
                for path in paths:
                    shutil.rmtree(path, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
