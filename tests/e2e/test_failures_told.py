"""Each failure a sysop meets, told the same way: the error log's historic
line and the failure in words after it, the same words in the system log
(a datagram socket put over /dev/log in a mount namespace of the door's
own), standard error only when it is not the caller's line, the caller's
screen (pyte) and an exit status that never says success for a failure;
under a pty (stderr a file of its own, or the pty too) and under
inetd-style stdio, where stderr is the socket."""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import quick_call as q  # noqa: E402
from caller_lines import Pty, SocketPair  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import GameFiles  # noqa: E402
from session import CallerSession  # noqa: E402
from test_write_failures import (fill_the_disk, game_on_a_small_filesystem,  # noqa: E402
                                 read_only, run_each)

NOBODY = 65534
START_FAILED = "The door could not start. The sysop has been told."

# Run in a mount namespace: /dev a tmpfs of links to the real entries, and
# /dev/log a link to the test's socket; then the door (with stderr on its
# stdout when the second argument says so).
NAMESPACE_SCRIPT = r"""
set -e
old=$1; log=$2; joined=$3; user=$4; shift 4
mount --rbind /dev "$old"
mount -t tmpfs tmpfs /dev
for entry in "$old"/*; do ln -s "$entry" /dev/; done
ln -s "$log" /dev/log
if [ "$user" != root ]; then
  set -- setpriv --reuid="$user" --regid="$user" --clear-groups "$@"
fi
if [ "$joined" = yes ]; then exec "$@" 2>&1; fi
exec "$@"
"""


def namespaces_allowed():
    if os.geteuid() != 0 or not shutil.which("unshare"):
        return False
    return subprocess.run(["unshare", "-m", "true"], stderr=subprocess.DEVNULL).returncode == 0


def unreadable_drop_file(path):
    """Mode 0 (the door runs as nobody, whom it binds, root or not)."""
    os.chmod(os.path.join(path, "door.sys"), 0)


def missing(name):
    def sabotage(path):
        os.remove(os.path.join(path, name))
    return sabotage


def log_in_the_way(then):
    """TREVANE.ERR a directory: the error log cannot be written."""
    def sabotage(path):
        os.mkdir(os.path.join(path, "TREVANE.ERR"))
        then(path)
    return sabotage


def drop_file_in_a_closed_directory(path):
    """The drop file in a directory nobody may not write, the file its own:
    it is written back in place, no failure."""
    node = os.path.join(path, "node1")
    os.mkdir(node)
    os.rename(os.path.join(path, "door.sys"), os.path.join(node, "door.sys"))
    q.write_config(path, "door.cfg", "node1/door.sys")
    os.chmod(node, 0o555)


def give_to_nobody(path):
    """The game directory and its files nobody's; a closed node directory stays root's."""
    for root, directories, files in os.walk(path):
        for name in directories + files:
            os.lchown(os.path.join(root, name), NOBODY, NOBODY)
    os.chown(path, NOBODY, NOBODY)
    if os.path.isdir(os.path.join(path, "node1")):
        os.chown(os.path.join(path, "node1"), 0, 0)


# name, sabotage, when the call meets it, exit status, error number (None: no
# failure), the words ({dir} the game directory), run as nobody.
CASES = [
    ("drop file missing", missing("door.sys"), "start", 3, 53,
     "door.cfg line 1: drop file {dir}/door.sys: No such file or directory", False),
    ("drop file unreadable", unreadable_drop_file, "start", 3, 70,
     "could not read {dir}/door.sys: Permission denied (error 70)", True),
    ("drop file read-only", read_only("door.sys"), "quit", 6, 70,
     "could not write {dir}/door.sys: Permission denied (error 70)", False),
    ("drop file in a directory the door may not write", drop_file_in_a_closed_directory, "quit",
     0, None, None, True),
    ("clue file missing", missing("data.inf"), "start", 4, 53,
     "clue database {dir}/data.inf: No such file or directory", False),
    ("score file read-only", read_only("wexlan.usr"), "start", 4, 70,
     "score file {dir}/wexlan.usr: could not write {dir}/wexlan.usr: Permission denied (error 70)",
     False),
    ("bulletin read-only", read_only("Wexlan.BLT"), "quit", 6, 70,
     "could not write {dir}/Wexlan.BLT: Permission denied (error 70)", False),
    ("log in the way of a failure", log_in_the_way(read_only("Wexlan.BLT")), "quit", 6, 70,
     "could not write {dir}/Wexlan.BLT: Permission denied (error 70)", False),
]
SYSTEM_LOG_OFF = {"VISTRELS_SYSTEM_LOG": "off"}
FULL_DISK = ("full disk at the quit", fill_the_disk, "quit", 6, 61,
             "No space left on device (error 61)", False)


class SystemLogSocket:
    """A datagram socket where the door's syslog(3) writes land."""

    def __init__(self, directory):
        self.path = os.path.join(directory, "log.sock")
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        self.socket.bind(self.path)
        os.chmod(self.path, 0o777)
        self.socket.setblocking(False)

    def messages(self):
        found = []
        while True:
            try:
                found.append(self.socket.recv(65536).decode("utf-8", "replace"))
            except BlockingIOError:
                return found

    def close(self):
        self.socket.close()


class FailuresTold(DoorTest):
    def call(self, path, line_kind, log, user, env):
        """The door under its own /dev/log, the caller on a pty (its stderr
        a file, or with "pty-joined" the pty too) or, inetd style, on a
        socket that is its stdin, stdout and stderr."""
        old_dev = tempfile.mkdtemp(prefix="vistrels-dev-")
        os.chmod(old_dev, 0o755)
        inetd = line_kind == "inetd"
        prefix = ("unshare", "-m", "sh", "-c", NAMESPACE_SCRIPT, "sh", old_dev, log.path,
                  "no" if line_kind == "pty" else "yes", str(NOBODY) if user else "root")
        line = SocketPair() if inetd else Pty()
        return CallerSession(GameFiles(path), line=line, prefix=prefix, strip_telnet=inetd,
                             env=env), old_dev

    def run_case(self, path, case, line_kind, env, failures):
        name, sabotage, stage, status, number, words, user = case
        label = "%s (%s%s)" % (name, line_kind, ", system log off" if env else "")
        log = SystemLogSocket(path)
        try:
            self.assertEqual(q.whole_call(path), 0, label)
            sabotage(path)
            if user:
                give_to_nobody(path)
            drop_file = os.path.join(path, "node1/door.sys")
            before = os.stat(drop_file).st_mtime_ns if os.path.isfile(drop_file) else None
            call, old_dev = self.call(path, line_kind, log, user, env)
            with call:
                if stage == "quit":
                    q.win_and_reach_quit(call)
                    call.send(q.QUIT_KEYS)
                self.assertEqual(call.wait_exit(), status, label)
                screen = call.screen_text()
            os.rmdir(old_dev)
            if before is not None:
                self.assertNotEqual(os.stat(drop_file).st_mtime_ns, before,
                                    label + ": written back in place")
            messages = log.messages()
            if env == SYSTEM_LOG_OFF:
                self.assertEqual(messages, [], label)
                messages = None
            self.check_told(label, path, line_kind, stage, number, words, messages, screen)
        except Exception as failure:
            failures.append((label, failure))
        finally:
            log.close()

    def check_told(self, label, path, line_kind, stage, number, words, messages, screen):
        """messages: the system log's, None where it was turned off."""
        error_log = b""
        if os.path.isfile(os.path.join(path, "TREVANE.ERR")):
            with open(os.path.join(path, "TREVANE.ERR"), "rb") as f:
                error_log = f.read()
        error_lines = error_log.decode("cp437").split("\r\n")
        stderr = open(os.path.join(path, "stderr.txt"), "rb").read().decode("cp437")
        started = stage == "quit"
        if number is None:
            self.assertEqual((error_log, messages), (b"", []), label)
            self.assertIn("Thank you for using", screen, label)
            return
        expected = words.format(dir=path)
        if os.path.isfile(os.path.join(path, "TREVANE.ERR")):
            at = [i for i, line in enumerate(error_lines)
                  if line.startswith("Trevane: ERROR # %3d " % number)]
            self.assertTrue(at, label)  # a full disk fails the bulletins and the drop file
            self.assertRegex(error_lines[at[0]], r"^Trevane: ERROR # +%d  in Line[ -]\d+  ON "
                             r"\d\d-\d\d-\d{4} AT \d\d:\d\d:\d\d$" % number, label)
            self.assertTrue(error_lines[at[0] + 1].startswith("Trevane: "), label)
            self.assertIn(expected, error_lines[at[0] + 1], label)
        # The node is known once the drop file has been read.
        node = "" if label.startswith("drop file") and not started else "node 1: "
        if messages is not None:
            self.assertTrue(any(re.search(r"vistrels\[\d+\]: %s.*" % node + re.escape(expected),
                                          m) for m in messages), (label, messages))
            self.assertFalse(any(q.ANSWER in m.upper() for m in messages), label)
        self.assertNotIn(q.ANSWER.encode(), error_log.upper(), label)  # nothing the caller typed
        self.assertNotIn(path, screen, label)  # the caller sees no path
        if started:
            self.assertEqual(stderr, "", label)
            self.assertNotIn(START_FAILED, screen, label)
            return
        shown = [row.strip() for row in screen.split("\n") if row.strip()]
        self.assertEqual(shown, [START_FAILED], label)
        if line_kind != "pty":
            self.assertEqual(stderr, "", label)  # stderr was the caller's line
            if messages is not None:  # the words and the sysop's line
                self.assertEqual(len(messages), 2, (label, messages))
        else:
            self.assertRegex(stderr, r"^vistrels: .*\(error %d\)\n$" % number, label)

    def test_each_failure_told(self):
        if not namespaces_allowed():
            self.skipTest("no mount namespace can be made here for a /dev/log of our own")
        runs = [(case, kind, {}) for case in CASES for kind in ("pty", "inetd")]
        runs += [(CASES[0], "inetd", SYSTEM_LOG_OFF), (CASES[6], "pty", SYSTEM_LOG_OFF),
                 (CASES[0], "pty-joined", {}), (CASES[4], "pty-joined", {})]
        paths = [q.make_game_dir() for _ in runs]
        failures = []
        with game_on_a_small_filesystem() as small_game:
            if small_game:
                paths.append(small_game)
                runs.append((FULL_DISK, "pty", {}))
            try:
                run_each(self.run_case, [(p, *run, failures) for p, run in zip(paths, runs)])
                self.assertEqual(failures, [], "\n".join("%s: %s" % f for f in failures))
            finally:
                for path in paths:
                    subprocess.run(["chmod", "-R", "u+rwx", path])
                    shutil.rmtree(path, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
