"""The door entries of docs/sysop-guide.md, each done as its BBS package
does it: the drop file it writes, named and placed as it places it, the
door's command line from the entry, the caller on a pty ("standard" I/O) or
on a socket, several nodes at once, and the hang-up signals it sends."""
import os
import signal
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from caller_lines import Dial, Handle  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import (VISTRELS, GameDirectory, door32_sys_lines, door_sys_lines,  # noqa: E402
                        write_config, write_lines)
from session import CallerSession  # noqa: E402

CLUES = "answer,clue1,clue2,clue3,clue4,clue5\nADA LOVELACE,a,b,c,d,e\n"


def chain_txt_lines(real_name):
    """CHAIN.TXT as WWIV writes it (line 15: 1 for a remote caller; line 21
    the com port)."""
    return ["", "1", "ADA", real_name, "", "36", "F", "0", "03/01/96", "80", "25", "50", "0",
            "0", "1", "1", "3600", "/bbs/gfiles/", "/bbs/data/", "", "38400", "1", "Test BBS",
            "The Sysop", "36000", "0", "0", "0", "0", "0", "8N1", "1"]


def mystic_door32_sys(handle, name, emulation="1"):
    """DOOR32.SYS: comm type 2 (telnet) on the inherited socket handle."""
    return door32_sys_lines(handle, name, alias="ADA", emulation=emulation, node="3")


class Recipes(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.bbs = self.game.file("bbs")
        self.sessions = []

    def tearDown(self):
        for call in self.sessions:
            call.close()
        self.game.cleanup()

    def node_directory(self, *parts):
        path = os.path.join(self.bbs, *parts)
        os.makedirs(path, exist_ok=True)
        return path

    def write_config(self, line_1):
        write_config(self.game.file("door.cfg"), line_1)

    def call(self, *args, **kwargs):
        session = CallerSession(self.game, *args, **kwargs)
        self.sessions.append(session)
        return session

    def quit(self, call):
        call.wait_for("Your Choice? >", row=20)
        call.send("Q\r")
        call.wait_for("Would you like to see the Top Ten List?")
        call.send("n")
        self.assertEqual(call.wait_exit(), 0)

    def hang_up_as_a_bbs_does(self, call):
        """SIGHUP, then SIGTERM if the door is still there 5 seconds later."""
        call.process.send_signal(signal.SIGHUP)
        try:
            code = call.process.wait(timeout=5)  # the BBS's patience, not a deadline of ours
        except subprocess.TimeoutExpired:
            call.process.send_signal(signal.SIGTERM)
            code = call.process.wait(timeout=5)
            self.fail("the door outlived SIGHUP by 5 seconds (exit %s after SIGTERM)" % code)
        self.assertEqual(code, 0)

    def assert_written_back(self, path, inode, line_end):
        self.assertNotEqual(os.stat(path).st_ino, inode, "the drop file was written back")
        with open(path, "rb") as f:
            text = f.read()
        self.assertEqual(text.count(b"\r\n"), 0 if line_end == "\n" else text.count(b"\n"),
                         "written back with the line ends it had")

    def callers(self):
        return self.game.read("wexlan.usr")

    def test_synchronet_standard_io_two_nodes_and_a_hang_up(self):
        # One door entry for every node: the drop file in the node directory
        # (%SBBSNODE%, with its trailing slash), upper-case, LF line ends.
        self.write_config("%SBBSNODE%DOOR.SYS")
        calls, drop_files = [], []
        for node, name in (("1", "NODE ONE"), ("2", "NODE TWO")):
            directory = self.node_directory("node" + node) + "/"
            drop_file = directory + "DOOR.SYS"
            write_lines(drop_file, door_sys_lines(name=name, node=node), "\n")
            drop_files.append((drop_file, os.stat(drop_file).st_ino))
            calls.append(self.call(env={"SBBSNODE": directory, "SBBSNNUM": node}))
        for call in calls:
            call.wait_for("Your Choice? >", row=20)
        self.quit(calls[1])
        self.hang_up_as_a_bbs_does(calls[0])
        for drop_file, inode in drop_files:
            self.assert_written_back(drop_file, inode, "\n")
        self.assertIn(b"NODE ONE", self.callers())
        self.assertIn(b"NODE TWO", self.callers())

    def test_mystic_door_sys_through_a_start_script(self):
        # Data: start.sh %3 (the node number); line 1 names the node's
        # temporary directory through %NODE%.
        self.write_config(os.path.join(self.bbs, "temp%NODE%", "door.sys"))
        drop_file = os.path.join(self.node_directory("temp2"), "DOOR.SYS")
        write_lines(drop_file, door_sys_lines(name="MYSTIC CALLER"))
        inode = os.stat(drop_file).st_ino
        script = self.script("start.sh", '--node="$1"')
        self.quit(self.call(args=("2",), program=script))
        self.assert_written_back(drop_file, inode, "\r\n")
        self.assertIn(b"MYSTIC CALLER", self.callers())

    def test_mystic_door32_socket_handle_through_the_start_script(self):
        # Command D3: DOOR32.SYS in the node's temporary directory names the
        # caller's socket, which the door inherits; the same start script.
        self.write_config(os.path.join(self.bbs, "temp%NODE%", "door32.sys"))
        drop_file = os.path.join(self.node_directory("temp3"), "DOOR32.SYS")
        script = self.script("start.sh", '--node="$1"')

        def write(handle):
            write_lines(drop_file, mystic_door32_sys(handle, "SOCKET CALLER"))

        call = self.call(command=[script, "3"], line=Handle(write), strip_telnet=True)
        call.wait_for("Your Choice? >", row=20)
        self.assertTrue(call.received.startswith(b"\xff"), "telnet on the handle")
        self.quit(call)
        self.assertIn(b"SOCKET CALLER", self.callers())

    def test_trusted_graphics_flag_of_door32_sys_for_a_client_that_never_answers(self):
        self.write_config(os.path.join(self.bbs, "temp%NODE%", "door32.sys"))
        drop_file = os.path.join(self.node_directory("temp4"), "DOOR32.SYS")
        script = self.script("start.sh", '--node="$1" --trust-graphics')

        def write(handle):
            write_lines(drop_file, mystic_door32_sys(handle, "QUIET CALLER", emulation="1"))

        call = self.call(command=[script, "4"], line=Handle(write), strip_telnet=True,
                         answers=False)
        started = time.time()
        self.quit(call)
        self.assertLess(time.time() - started, 15)
        self.assertNotIn(b"\x1b[6n", call.received, "the terminal was not asked")

    def script(self, name, arguments):
        """A door script that changes to the game directory and starts the door."""
        path = self.game.file(name)
        with open(path, "w") as f:
            f.write('#!/bin/sh\ncd "%s" && exec "%s" door.cfg /FD %s\n'
                    % (self.game.path, VISTRELS, arguments))
        os.chmod(path, 0o755)
        return path

    def test_enigma_standard_io_with_node_and_drop_file_arguments(self):
        # args: ["door.cfg", "/FD", "--node", "{node}", "--drop-file", "{dropFilePath}"]
        self.write_config("DOOR.SYS")  # line 1 is overridden by --drop-file
        drop_file = os.path.join(self.node_directory("drop", "node3"), "DOOR.SYS")
        write_lines(drop_file, door_sys_lines(name="ENIGMA CALLER"))
        inode = os.stat(drop_file).st_ino
        self.quit(self.call(args=("door.cfg", "/FD", "--node", "3", "--drop-file", drop_file)))
        self.assert_written_back(drop_file, inode, "\r\n")
        self.assertIn(b"ENIGMA CALLER", self.callers())

    def test_wwiv_chain_txt_in_the_node_temp_directory(self):
        # Filename: vistrels door.cfg /FD --drop-file=%C --node=%N, lower-case chain.txt
        self.write_config("CHAIN.TXT")
        drop_file = os.path.join(self.node_directory("temp1"), "chain.txt")
        write_lines(drop_file, chain_txt_lines("ADA BYRON"), "\n")
        self.quit(self.call(args=("door.cfg", "/FD", "--drop-file=" + drop_file, "--node=1")))
        self.assertIn(b"ADA BYRON", self.callers())

    def test_talisman_door_script_given_the_node_number(self):
        # The door script gets the node number as its first argument; the
        # drop file is a lower-case door.sys in that node's directory.
        self.write_config(os.path.join(self.bbs, "node%NODE%", "door.sys"))
        drop_file = os.path.join(self.node_directory("node4"), "door.sys")
        write_lines(drop_file, door_sys_lines(name="TALISMAN CALLER"), "\n")
        inode = os.stat(drop_file).st_ino
        script = self.script("vistrels.sh", '--node="$1"')
        self.quit(self.call(args=("4",), program=script))
        self.assert_written_back(drop_file, inode, "\n")
        self.assertIn(b"TALISMAN CALLER", self.callers())

    def test_door_server_socat_hands_the_socket_over(self):
        # socat TCP-LISTEN:PORT,reuseaddr EXEC:door-node.sh,nofork: the
        # accepted socket is the door's standard input and output.
        # The script gives each connection a node directory and a DOOR.SYS
        # (here a copy of one caller's) before the door starts.
        template = self.game.file("caller.sys")
        write_lines(template, door_sys_lines(name="SOCKET CALLER"), "\n")
        script = self.game.file("door-node.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\n"
                    "node=$(mktemp -d \"%s/node.XXXXXX\")\n"
                    "cp \"%s\" \"$node/DOOR.SYS\"\n"
                    "cd \"%s\" && exec \"%s\" door.cfg /FD --drop-file=\"$node/DOOR.SYS\"\n"
                    % (self.node_directory(), template, self.game.path, VISTRELS))
        os.chmod(script, 0o755)
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
        probe.close()
        call = self.call(command=["socat", "TCP-LISTEN:%d,bind=127.0.0.1,reuseaddr" % port,
                                  "EXEC:%s,nofork" % script], line=Dial(port), screen=False)
        call.wait_for(b"Your Choice? >")
        self.assertIn(b"\xff\xfb\x01", call.received, "the door offers telnet's WILL ECHO")
        call.send("Q\r")
        call.wait_for(b"Top Ten List?")
        call.send("n")
        self.assertEqual(call.wait_exit(), 0)
        self.assertIn(b"SOCKET CALLER", self.callers())


if __name__ == "__main__":
    unittest.main()
