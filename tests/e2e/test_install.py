"""The door as a sysop installs it: `cmake --install` into a scratch DESTDIR, a game
directory made by the installed `vistrels-clues setup`, and one whole call of the installed
door on a pty in that directory; the installed man pages render without warnings."""
import csv
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import BINARY_DIR, SOURCE_DIR, door_sys_lines, write_lines  # noqa: E402
from session import CallerSession  # noqa: E402
from game_files import GameFiles as GameDirectory  # noqa: E402  (setup makes it, not the test)

INSTALLED = ["usr/bin/vistrels", "usr/bin/vistrels-clues", "usr/bin/vistrels-league",
             "usr/bin/vistrels-monitor", "usr/bin/vistrels-scores", "usr/bin/vistrels-web",
             "usr/lib/systemd/system/vistrels-rlogin.socket",
             "usr/lib/systemd/system/vistrels-rlogin@.service",
             "usr/lib/systemd/system/vistrels-telnet.socket",
             "usr/lib/systemd/system/vistrels-telnet@.service",
             "usr/lib/systemd/system/vistrels-web.service",
             "usr/share/doc/vistrels/README.md",
             "usr/share/doc/vistrels/changelog.gz", "usr/share/doc/vistrels/copyright",
             "usr/share/doc/vistrels/league-format.md",
             "usr/share/doc/vistrels/scores-json.md", "usr/share/doc/vistrels/scores.schema.json",
             "usr/share/doc/vistrels/sysop-guide.md", "usr/share/doc/vistrels/web-view.png",
             "usr/share/man/man1/vistrels-clues.1.gz", "usr/share/man/man1/vistrels-league.1.gz",
             "usr/share/man/man1/vistrels-monitor.1.gz", "usr/share/man/man1/vistrels-scores.1.gz",
             "usr/share/man/man1/vistrels-web.1.gz",
             "usr/share/man/man6/vistrels.6.gz",
             "usr/share/vistrels/clues.csv", "usr/share/vistrels/data.inf",
             "usr/share/vistrels/door-node.sh", "usr/share/vistrels/door.cfg",
             "usr/share/vistrels/test-caller.sys"]
MAN_PAGES = [f for f in INSTALLED if "/man/" in f]


def installed_files(root):
    return sorted(os.path.relpath(os.path.join(top, name), root)
                  for top, _, names in os.walk(root) for name in names)


def install(destdir):
    subprocess.run(["cmake", "--install", BINARY_DIR, "--prefix", "/usr", "--strip"],
                   env=dict(os.environ, DESTDIR=destdir), check=True,
                   stdout=subprocess.DEVNULL)


class InstalledDoor(DoorTest):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="vistrels-install-")
        self.root = os.path.join(self.scratch, "root")
        install(self.root)
        self.bin = os.path.join(self.root, "usr/bin")

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def test_installs_the_programs_man_pages_and_sample_data(self):
        self.assertEqual(installed_files(self.root), INSTALLED)
        for program in ("vistrels", "vistrels-clues", "vistrels-monitor", "vistrels-scores",
                        "vistrels-league", "vistrels-web"):
            description = subprocess.run(["file", "-b", os.path.join(self.bin, program)],
                                         capture_output=True, text=True).stdout
            self.assertIn("ELF", description)
            self.assertIn(", stripped", description, program + " is stripped on install")
        linked = subprocess.run(["ldd", os.path.join(self.bin, "vistrels")],
                                capture_output=True, text=True).stdout
        self.assertNotIn("libstdc++", linked, "the door carries its own C++ run-time")
        self.assertNotIn("libm.so", linked, "the door needs no maths library "
                         "(platform/rounding.h rounds; libm would cost a tenth of its memory)")

    def test_the_licence_is_stated_machine_readably(self):
        with open(os.path.join(self.root, "usr/share/doc/vistrels/copyright")) as f:
            paragraphs = f.read().split("\n\n")
        header, files, licence = paragraphs
        self.assertTrue(header.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("Files: *\n", files + "\n")
        self.assertIn("License: Expat", files)
        with open(os.path.join(SOURCE_DIR, "LICENSE")) as f:
            permission = f.read().split("\n\n", 2)[2]  # after the title and the copyright line
        stated = "\n".join(line[1:] if line != " ." else ""
                           for line in licence.splitlines()[1:])
        self.assertEqual(" ".join(stated.split()), " ".join(permission.split()))
        for page in MAN_PAGES:
            shown = subprocess.run(["man", "-l", "-Tutf8", os.path.join(self.root, page)],
                                   capture_output=True, text=True,
                                   env=dict(os.environ, MANWIDTH="80")).stdout
            self.assertIn("MIT licence", " ".join(re.sub(".\x08", "", shown).split()), page)

    def test_man_pages_render_without_warnings(self):
        for page in MAN_PAGES:
            shown = subprocess.run(
                ["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                 os.path.join(self.root, page)],
                capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80"))
            self.assertEqual(shown.returncode, 0, shown.stderr)
            self.assertEqual(shown.stderr, "", page)
            self.assertIn("SYNOPSIS", shown.stdout)

    def test_a_whole_call_in_a_game_directory_that_setup_made(self):
        game = GameDirectory(os.path.join(self.scratch, "bbs/doors/vistrels"))
        setup = subprocess.run([os.path.join(self.bin, "vistrels-clues"), "setup", game.path],
                               capture_output=True, text=True)
        self.assertEqual(setup.returncode, 0, setup.stderr)
        self.assertIn("Edit door.cfg", setup.stdout)
        self.assertIn("line 1", setup.stdout)
        for name in ("clues.csv", "data.inf", "door.cfg"):
            self.assertTrue(os.path.exists(game.file(name)), name)

        # Run again: what the sysop has made stays as it is.
        with open(game.file("door.cfg"), "rb") as f:
            sample = f.read().decode().split("\n")
        self.assertTrue(sample[0].startswith("/"), "the sample names a Linux path")
        sample[0] = game.file("door.sys")
        with open(game.file("door.cfg"), "w") as f:
            f.write("\n".join(sample))
        again = subprocess.run([os.path.join(self.bin, "vistrels-clues"), "setup", game.path],
                               capture_output=True, text=True)
        self.assertEqual(again.returncode, 0)
        self.assertEqual(again.stdout.count("kept as it was"), 3, again.stdout)
        self.assertEqual(game.read("door.cfg").decode().split("\n")[0], game.file("door.sys"))

        write_lines(game.file("door.sys"), door_sys_lines(name="JANE DOE"), "\r\n")
        with CallerSession(game, program=os.path.join(self.bin, "vistrels")) as call:
            self.assertEqual(play_a_whole_call(call, game.file("clues.csv"), "Jane Doe"), 0)
        scores = game.read("wexlan.usr")
        self.assertEqual(scores[:25].decode().rstrip(), "JANE DOE")
        self.assertEqual(struct.unpack("<i", scores[25:29])[0], 100)
        self.assertIn("JANE DOE", game.read("door.sys").decode("cp437"))


def play_a_whole_call(call, clues_csv, caller):
    """Wins the puzzle drawn from the clue source after its first clue, quits, shows the top
    ten with the caller in it and ends the call; gives the door's exit status."""
    call.wait_for("Your Choice? >", row=20)
    call.send("P\r")
    call.wait_for("[C]lue [G]uess [H]elp [Q]uit to Menu - Your Choice? >", row=20)
    call.send("C\r")
    call.wait_for("Clue 1 > ", row=7)
    call.settle()  # the whole clue shown
    clue = call.row(7).split("Clue 1 > ", 1)[1].strip()
    with open(clues_csv, newline="") as f:
        answers = [row["answer"] for row in csv.DictReader(f)
                   if row["clue1"].upper()[:25].strip() == clue]
    assert answers, "clue 1 %r is in the clue source" % clue
    call.send("G\r")
    call.wait_for("Your Guess? >", row=15)
    call.send(answers[0].lower() + "\r")
    call.wait_for("You just won: > 100 Points!", row=18)
    call.send("\r")
    call.wait_blank(18)
    call.wait_for("Your Choice? >", row=20)
    call.send("Q\r")
    call.wait_for("[P]lay [H]elp [C]olor [B]ulletin [Q]uit - Your Choice? >", row=20)
    call.send("Q\r")
    call.wait_for("Would you like to see the Top Ten List? [Y/n] >", row=11)
    call.send("y")
    call.wait_for(caller, row=4)
    call.send("\r")
    return call.wait_exit()

if __name__ == "__main__":
    unittest.main()
