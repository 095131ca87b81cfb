"""A failure's words reach the journal as a sysop reads them: the door runs in
a mount namespace of its own with a journald of its own (Debian's
systemd-journald on a private /run, /dev/log its syslog socket), and
`journalctl -t vistrels` shows the failure with the node, and never what the
caller typed."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import quick_call as q  # noqa: E402
from caller_lines import Pty  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import GameFiles  # noqa: E402
from session import CallerSession  # noqa: E402

JOURNALD = "/lib/systemd/systemd-journald"

# A private /run and /dev; journald started there, /dev/log its socket; the
# door run; then what journalctl shows for the ident written to $out.
NAMESPACE_SCRIPT = r"""
old=$1; out=$2; shift 2
mount -t tmpfs tmpfs /run || exit 90
mkdir -p /run/systemd/journal /run/log/journal
mount --rbind /dev "$old" && mount -t tmpfs tmpfs /dev || exit 90
for entry in "$old"/*; do ln -s "$entry" /dev/; done
%s >/dev/null 2>&1 &
journald=$!
tries=0
until [ -S /run/systemd/journal/dev-log ]; do
  tries=$((tries + 1)); [ $tries -gt 100 ] && exit 90; sleep 0.05
done
ln -s /run/systemd/journal/dev-log /dev/log
"$@"
status=$?
journalctl --sync >/dev/null 2>&1
journalctl -t vistrels --no-pager -o short >"$out" 2>&1
kill $journald
exit $status
""" % JOURNALD


def journald_allowed():
    if os.geteuid() != 0 or not shutil.which("unshare") or not os.access(JOURNALD, os.X_OK):
        return False
    return subprocess.run(["unshare", "-m", "true"], stderr=subprocess.DEVNULL).returncode == 0


@unittest.skipUnless(journald_allowed(), "no mount namespace with a journald of its own here")
class Journal(DoorTest):
    def test_journalctl_shows_a_failure_with_its_node(self):
        path = q.make_game_dir()
        self.addCleanup(shutil.rmtree, path, True)
        self.assertEqual(q.whole_call(path), 0)
        os.chmod(os.path.join(path, "Wexlan.BLT"), 0o444)
        old_dev = tempfile.mkdtemp(prefix="vistrels-dev-")
        self.addCleanup(shutil.rmtree, old_dev, True)
        shown = os.path.join(path, "journal.txt")
        prefix = ("unshare", "-m", "--propagation", "private", "sh", "-c", NAMESPACE_SCRIPT, "sh",
                  old_dev, shown)
        with CallerSession(GameFiles(path), line=Pty(), prefix=prefix) as call:
            q.win_and_reach_quit(call)
            call.send(q.QUIT_KEYS)
            self.assertEqual(call.wait_exit(), 6, call.report())
        with open(shown, encoding="utf-8", errors="replace") as f:
            journal = f.read()
        expected = "could not write %s/Wexlan.BLT: Permission denied (error 70)" % path
        self.assertRegex(journal, r"vistrels\[\d+\]: node 1: .*" + re.escape(expected))
        self.assertNotIn(q.ANSWER, journal.upper(), "nothing the caller typed")


if __name__ == "__main__":
    unittest.main()
