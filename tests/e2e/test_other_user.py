"""The door run as a user who may write the shared files but not their
directories (DOOR.SYS mode 666 in a 755 node directory, the game files 666 in
a 755 game directory, all the BBS's): each file is rewritten in place and keeps
its owner; a file that user may not write is reported."""
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import quick_call as q  # noqa: E402
from diagnosis import DoorTest  # noqa: E402

NOBODY = 65534
SHARED = ["wexlan.usr", "Wexlan.BUL", "Wexlan.BLT", "WexlanG.BLT", "node1/door.sys"]


@unittest.skipUnless(os.geteuid() == 0, "needs root to run the door as another user")
class OtherUser(DoorTest):
    def setUp(self):
        self.path = q.make_game_dir()
        q.write_config(self.path, "door.cfg", "node1/DOOR.SYS")
        q.write_drop_file(os.path.join(self.path, "node1/door.sys"), "JOHN SMITH")
        self.assertEqual(q.whole_call(self.path), 0)  # the BBS's user makes the files
        run = os.path.join(self.path, "run")  # the calls' run directory is the door user's
        for name in [run] + [os.path.join(run, entry) for entry in os.listdir(run)]:
            os.chown(name, NOBODY, NOBODY)
        os.chmod(self.path, 0o755)
        os.chmod(os.path.join(self.path, "node1"), 0o755)
        open(os.path.join(self.path, "TREVANE.ERR"), "wb").close()
        for name in SHARED + ["TREVANE.ERR"]:
            os.chmod(os.path.join(self.path, name), 0o666)

    def tearDown(self):
        shutil.rmtree(self.path, ignore_errors=True)

    def inodes(self):
        return {name: os.stat(os.path.join(self.path, name)).st_ino for name in SHARED}

    def test_files_it_may_write_are_rewritten_in_place(self):
        before, inodes = q.read_files(self.path), self.inodes()
        self.assertEqual(q.whole_call(self.path, user=NOBODY), 0)
        after = q.read_files(self.path)
        self.assertEqual(q.scores_of(after["wexlan.usr"])["JOHN SMITH"], 200)
        self.assertIn((" 200 ,John Smith").encode(), after["Wexlan.BUL"])
        self.assertNotEqual(after["Wexlan.BLT"], before["Wexlan.BLT"])
        self.assertEqual(self.inodes(), inodes, "the same files, written in place")
        for name in SHARED:
            info = os.stat(os.path.join(self.path, name))
            self.assertEqual((info.st_uid, info.st_mode & 0o777), (0, 0o666), name)
        self.assertEqual(after["TREVANE.ERR"], b"")
        self.assertEqual(q.temporaries(self.path), [])

    def test_a_file_it_may_not_write_is_reported(self):
        os.chmod(os.path.join(self.path, "Wexlan.BLT"), 0o644)
        before = q.read_files(self.path)
        self.assertEqual(q.whole_call(self.path, user=NOBODY), 6, "a failure's status")
        after = q.read_files(self.path)
        self.assertEqual(after["Wexlan.BLT"], before["Wexlan.BLT"])
        self.assertIn(b"ERROR #  70 ", after["TREVANE.ERR"])


if __name__ == "__main__":
    unittest.main()
