"""The real binary's command line: --help and --version, an option it cannot
follow, the new options on a call, and a headless start-up failure told on
standard error with its exit status."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from diagnosis import DoorTest  # noqa: E402
from game_files import (VISTRELS, GameDirectory, door_sys_lines, write_config,  # noqa: E402
                        write_lines)
from session import CallerSession  # noqa: E402

CLUES = "answer,clue1,clue2,clue3,clue4,clue5\nADA LOVELACE,a,b,c,d,e\n"


def run(args, cwd, env=None):
    full_env = dict(os.environ)
    full_env.pop("VISTRELS_SYSOP_TTY", None)
    full_env.update(env or {})
    return subprocess.run([VISTRELS, *args], cwd=cwd, env=full_env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=20)


class CommandLine(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)

    def tearDown(self):
        self.game.cleanup()

    def write_config(self, line_1):
        write_config(self.game.file("door.cfg"), line_1)

    def quit_at_once(self, call):
        try:
            call.wait_for("Your Choice? >", row=20)
            call.send("Q\r")
            call.wait_for("Would you like to see the Top Ten List?")
            call.send("n")
            self.assertEqual(call.wait_exit(), 0)
        finally:
            call.close()

    def test_help_and_version_answer_at_once(self):
        shown = run(["--help"], self.game.path)
        self.assertEqual(shown.returncode, 0)
        self.assertTrue(shown.stdout.startswith(b"Usage: vistrels CONFIG"), shown.stdout)
        self.assertIn(b"--charset=cp437|utf8|auto", shown.stdout)
        self.assertEqual(shown.stderr, b"")
        version = run(["door.cfg", "--version"], self.game.path)
        self.assertEqual((version.returncode, version.stdout),
                         (0, b"Vistrels v1.4\nCopyright (c) 2026 The Vistrels developers."
                             b" Released under the MIT licence.\n"))
        self.assertFalse(os.path.exists(self.game.file("TREVANE.ERR")))

    def test_an_option_it_cannot_follow_is_named(self):
        refused = run(["door.cfg", "/FD", "--charset=latin1"], self.game.path)
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(refused.stderr,
                         b'vistrels: --charset takes cp437, utf8 or auto, not "latin1"\n')
        self.assertTrue(self.game.read("TREVANE.ERR").startswith(b"Trevane: ERROR #  2  in Line 0"))
        refused = run(["door.cfg", "/FD"], self.game.path, {"VISTRELS_NODE": "x"})
        self.assertEqual(refused.returncode, 2)
        self.assertIn(b"VISTRELS_NODE takes a node number", refused.stderr)

    def test_a_bad_environment_setting_is_refused_as_on_the_command_line(self):
        for name, option, takes in (("VISTRELS_TELNET", "--telnet", "on or off"),
                                    ("VISTRELS_CHARSET", "--charset", "cp437, utf8 or auto"),
                                    ("VISTRELS_LEAN_OUTPUT", None, "on or off"),
                                    ("VISTRELS_ANSI_WAIT", None, "a number of seconds above 0")):
            said = ' takes %s, not "bogus"\n' % takes
            refused = run(["door.cfg", "/FD"], self.game.path, {name: "bogus"})
            self.assertEqual((refused.returncode, refused.stdout), (2, b""), name)
            self.assertEqual(refused.stderr.decode(), "vistrels: " + name + said)
            if option:
                refused = run(["door.cfg", "/FD", option + "=bogus"], self.game.path)
                self.assertEqual((refused.returncode, refused.stderr.decode()),
                                 (2, "vistrels: " + option + said))

    def test_a_configuration_under_a_local_directory_plays_a_remote_call(self):
        directory = self.game.file("x/local")
        os.makedirs(directory)
        write_lines(os.path.join(directory, "DOOR.SYS"), door_sys_lines(name="REMOTE CALLER"), "\n")
        config = os.path.join(directory, "door.cfg")
        with open(config, "w", newline="") as f:
            f.write("%s/DOOR.SYS\r\nTest BBS\r\nJoe\r\nSysop\r\nVistrels\r\nY\r\n" % directory)
        self.quit_at_once(CallerSession(self.game, args=(config, "/FD")))
        self.assertIn(b"REMOTE CALLER", self.game.read("wexlan.usr"), "the drop file's caller")
        self.assertNotIn(b"SysOp", self.game.read("wexlan.usr"))

    def test_trusted_graphics_flag_lets_in_a_caller_whose_terminal_never_answers(self):
        call = CallerSession(self.game, args=("door.cfg", "/FD", "--trust-graphics"),
                             env={"VISTRELS_ANSI_WAIT": "60"},
                             answers=False)  # a client that ignores the ANSI question
        started = time.time()
        self.quit_at_once(call)
        self.assertLess(time.time() - started, 30, "no wait for an answer")
        self.assertNotIn(b"\x1b[6n", call.received, "nor the question itself")

    def test_headless_call_with_an_unknown_drop_file_tells_the_sysop(self):
        node = os.path.join(self.game.path, "node1")
        os.mkdir(node)
        self.write_config(os.path.join(node, "EXITINFO.BBS"))
        failed = run(["door.cfg", "/FD"], self.game.path)
        self.assertEqual(failed.returncode, 1)
        self.assertEqual(failed.stdout, b"The door could not start. The sysop has been told.\r\n",
                         "the caller is told no more than that")
        self.assertEqual(failed.stderr.decode(), "vistrels: door.cfg line 1: no drop file of a "
                         "known kind: %s/EXITINFO.BBS\n" % node)
        self.assertTrue(self.game.read("TREVANE.ERR").startswith(b"Trevane: ERROR #  64 "))

    def test_node_directory_from_the_environment_and_the_command_line(self):
        for number in ("2", "3"):
            os.mkdir(self.game.file("node" + number))
            write_lines(self.game.file("node%s/DOOR.SYS" % number),
                        door_sys_lines(name="CALLER " + number), "\n")
        self.write_config("node%SBBSNNUM%/door.sys")
        self.quit_at_once(CallerSession(self.game, env={"SBBSNNUM": "2"}))
        self.assertIn(b"CALLER 2", self.game.read("wexlan.usr"))
        call = CallerSession(self.game, args=(
            "door.cfg", "--drop-file", self.game.file("node3/DOOR.SYS"), "/FD", "--charset=utf8"))
        call.wait_for("Your Choice? >", row=20)
        call.send("H\r")
        call.wait_for(b"\xe2\x94\x8c")
        self.assertIn(b"\xe2\x94\x8c", call.received, "the help box's corner in UTF-8")
        call.send("\r\r\r")
        self.quit_at_once(call)
        self.assertIn(b"CALLER 3", self.game.read("wexlan.usr"))
        self.assertEqual(self.game.read("stderr.txt"), b"")


if __name__ == "__main__":
    unittest.main()
