"""The door entries of docs/sysop-guide.md, each done as its BBS package
does it: the entry's command line and the guide's own start scripts, the drop
files the package writes, named and placed as it places them, the caller on a
pty, on pipes or on a socket, several nodes at once, and the hang-up signals
it sends."""
import fcntl
import json
import os
import re
import shlex
import signal
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from caller_lines import Dial, Handle, Pipes, free_port  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import (BINARY_DIR, SOURCE_DIR, VISTRELS, GameDirectory,  # noqa: E402
                        door32_sys_lines, door_sys_lines, write_config, write_lines)
from session import CallerSession  # noqa: E402
from waits import wait_until  # noqa: E402

CLUES = "answer,clue1,clue2,clue3,clue4,clue5\nADA LOVELACE,a,b,c,d,e\n"
GUIDE = os.path.join(SOURCE_DIR, "docs/sysop-guide.md")
DOOR_NODE = os.path.join(SOURCE_DIR, "data/door-node.sh")
HELP_BOX_CORNER = "\u250c"  # the help page's frame, CP437 0xDA

# Runs the rest of its command line with a Unix socket connection open on a
# descriptor that it writes, in place of HANDLE, into the DOOR32.SYS named:
# an open socket of the caller's, as a BBS serving an SSH caller has one.
WITH_AN_OPEN_SOCKET = """
import os, socket, sys
connection = socket.socket(socket.AF_UNIX)
connection.connect(sys.argv[1])
handle = connection.detach()
os.set_inheritable(handle, True)
with open(sys.argv[2], newline="") as f:
    text = f.read().replace("HANDLE", str(handle))
with open(sys.argv[2], "w", newline="") as f:
    f.write(text)
os.execv(sys.argv[3], sys.argv[3:])
"""


def chain_txt_lines(real_name):
    """CHAIN.TXT as WWIV writes it (line 15: 1 for a remote caller; line 21
    the com port)."""
    return ["", "1", "ADA", real_name, "", "36", "F", "0", "03/01/96", "80", "25", "50", "0",
            "0", "1", "1", "3600", "/bbs/gfiles/", "/bbs/data/", "", "38400", "1", "Test BBS",
            "The Sysop", "36000", "0", "0", "0", "0", "0", "8N1", "1"]


def bbs_door32_sys(handle, name, emulation="1"):
    """DOOR32.SYS as a BBS writes it for node 3, naming the caller's socket."""
    return door32_sys_lines(handle, name, alias="ADA", emulation=emulation, node="3")


def guide_text():
    with open(GUIDE, encoding="utf-8") as f:
        return f.read()


def guide_script(name):
    """The start script the guide gives as /bbs/doors/vistrels/NAME."""
    for block in re.findall(r"```sh\n(.*?)```", guide_text(), re.S):
        if block.startswith("#!/bin/sh\n# /bbs/doors/vistrels/%s " % name):
            return block
    raise AssertionError("the guide gives no script %s" % name)


def node_is_free(lock_path):
    """Whether nobody holds the lock on lock_path (the node's door ended)."""
    with open(lock_path, "w") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return False
        fcntl.flock(lock, fcntl.LOCK_UN)
        return True


class Recipes(DoorTest):
    def setUp(self):
        self.game = GameDirectory(CLUES)
        self.bbs = self.game.file("bbs")
        self.sessions = []

    def tearDown(self):
        for call in reversed(self.sessions):  # a door server's callers before the server
            call.close()
        self.game.cleanup()

    def node_directory(self, *parts):
        path = os.path.join(self.bbs, *parts)
        os.makedirs(path, exist_ok=True)
        return path

    def write_config(self, line_1):
        write_config(self.game.file("door.cfg"), line_1)

    def guide_says(self, text):
        self.assertIn(text, guide_text())

    def as_installed_here(self, text):
        """The guide's paths made this test's: the game directory, the
        BBS's directory and the door just built."""
        return (text.replace("/bbs/doors/vistrels", self.game.path)
                .replace("/bbs/talisman", self.bbs).replace("/usr/bin/vistrels", VISTRELS))

    def install_script(self, name, text=None):
        path = self.game.file(name)
        with open(path, "w") as f:
            f.write(self.as_installed_here(text or guide_script(name)))
        os.chmod(path, 0o755)
        return path

    def entry(self, command, **macros):
        """The command line of a door entry as the guide gives it, with the
        BBS's macros (%F, %N...) filled in as the BBS fills them."""
        self.guide_says("`%s`" % command)
        for macro, value in macros.items():
            command = command.replace("%" + macro, value)
        return shlex.split(self.as_installed_here(command))

    def call(self, command=None, **kwargs):
        session = CallerSession(self.game, command=command, **kwargs)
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

    def assert_nothing_logged(self):
        self.assertFalse(os.path.exists(self.game.file("TREVANE.ERR")), "nothing to log")

    def callers(self):
        return self.game.read("wexlan.usr")

    def test_synchronet_drop_file_macro_two_nodes_and_a_hang_up(self):
        # Command Line with %F, the drop file's plain path: a lower-case,
        # LF-only door.sys in each node directory, as the wiki's Unix example.
        self.write_config("%SBBSNODE%/DOOR.SYS")
        calls, drop_files = [], []
        for node, name in (("1", "NODE ONE"), ("2", "NODE TWO")):
            directory = self.node_directory("node" + node) + "/"
            drop_file = directory + "door.sys"
            write_lines(drop_file, door_sys_lines(name=name, node=node), "\n")
            drop_files.append((drop_file, os.stat(drop_file).st_ino))
            command = self.entry("/usr/bin/vistrels door.cfg /FD --drop-file=%F", F=drop_file)
            calls.append(self.call(command, env={"SBBSNODE": directory, "SBBSNNUM": node}))
        for call in calls:
            call.wait_for("Your Choice? >", row=20)
        self.quit(calls[1])
        self.hang_up_as_a_bbs_does(calls[0])
        for drop_file, inode in drop_files:
            self.assert_written_back(drop_file, inode, "\n")
        self.assertIn(b"NODE ONE", self.callers())
        self.assertIn(b"NODE TWO", self.callers())

    def test_synchronet_node_directory_with_and_without_its_slash(self):
        self.guide_says("`%SBBSNODE%/DOOR.SYS`")
        self.write_config("%SBBSNODE%/DOOR.SYS")
        for node, slash, name in (("1", "/", "DOOR.SYS"), ("2", "", "door.sys")):
            with self.subTest(SBBSNODE="node%s%s" % (node, slash)):
                directory = self.node_directory("node" + node)
                drop_file = os.path.join(directory, name)
                write_lines(drop_file, door_sys_lines(name="SLASH CALLER " + node), "\n")
                inode = os.stat(drop_file).st_ino
                self.quit(self.call(env={"SBBSNODE": directory + slash, "SBBSNNUM": node}))
                self.assert_written_back(drop_file, inode, "\n")
                self.assertIn(b"SLASH CALLER " + node.encode(), self.callers())

    def test_mystic_plays_on_stdio_and_never_on_the_socket_door32_sys_names(self):
        # Data: mystic.sh %N %P. Mystic writes every drop file, in lower case,
        # into the node's temporary directory; door32.sys names the caller's
        # socket, which a door serving an SSH caller must not write to.
        script = self.install_script("mystic.sh")
        self.write_config("DOOR.SYS")  # the script names the drop file
        for node, slash in (("2", "/"), ("3", "")):
            with self.subTest(P="temp%s%s" % (node, slash)):
                temp = self.node_directory("temp" + node)
                door_sys = os.path.join(temp, "door.sys")
                write_lines(door_sys, door_sys_lines(name="MYSTIC CALLER " + node))
                inode = os.stat(door_sys).st_ino
                door32_sys = os.path.join(temp, "door32.sys")
                write_lines(door32_sys, bbs_door32_sys("HANDLE", "MYSTIC CALLER " + node))
                listener = socket.socket(socket.AF_UNIX)
                self.addCleanup(listener.close)
                listener.bind(os.path.join(temp, "caller.sock"))
                listener.listen(1)
                command = self.entry("/bbs/doors/vistrels/mystic.sh %N %P", N=node,
                                     P=temp + slash)
                self.assertEqual(command[0], script)
                call = self.call([sys.executable, "-c", WITH_AN_OPEN_SOCKET,
                                  listener.getsockname(), door32_sys, *command])
                listener.settimeout(10)
                callers_socket, _ = listener.accept()
                self.addCleanup(callers_socket.close)
                self.quit(call)
                callers_socket.settimeout(10)
                self.assertEqual(callers_socket.recv(1), b"", "nothing went to the socket")
                self.assert_written_back(door_sys, inode, "\r\n")
                self.assertIn(b"MYSTIC CALLER " + node.encode(), self.callers())
        self.assert_nothing_logged()

    def test_enigma_standard_io_with_the_entry_arguments_and_encoding(self):
        # The entry's args with {node} and {dropFilePath} filled in, and
        # "--charset=utf8" added for encoding: utf8.
        entry_args = ('args: [ "door.cfg", "/FD", "--node", "{node}", "--drop-file", '
                      '"{dropFilePath}" ]')
        self.guide_says(entry_args)
        self.guide_says("encoding: cp437")
        self.guide_says('add `"--charset=utf8"` to `args`')
        self.write_config("DOOR.SYS")  # line 1 is overridden by --drop-file
        for node, extra, encoding in (("3", [], "cp437"), ("4", ["--charset=utf8"], "utf-8")):
            with self.subTest(args=extra):
                drop_file = os.path.join(self.node_directory("drop", "node" + node), "DOOR.SYS")
                write_lines(drop_file, door_sys_lines(name="ENIGMA CALLER " + node))
                inode = os.stat(drop_file).st_ino
                args = [a.replace("{node}", node).replace("{dropFilePath}", drop_file)
                        for a in json.loads(entry_args.split(":", 1)[1])]
                call = self.call(args=[*args, *extra], encoding=encoding)
                call.wait_for("Your Choice? >", row=20)
                call.send("H\r")
                call.wait_for(HELP_BOX_CORNER.encode(encoding))
                call.wait_for(HELP_BOX_CORNER, row=3)
                self.hang_up_as_a_bbs_does(call)
                self.assert_written_back(drop_file, inode, "\r\n")
                self.assertIn(b"ENIGMA CALLER " + node.encode(), self.callers())

    def test_wwiv_stdio_on_pipes_through_its_start_script(self):
        # Filename: wwiv.sh %C %N (or %R for door.sys), Exec Mode STDIO.
        self.install_script("wwiv.sh")
        self.write_config("CHAIN.TXT")  # the script names the drop file
        chain_txt = os.path.join(self.node_directory("e", "1", "temp"), "chain.txt")
        write_lines(chain_txt, chain_txt_lines("ADA BYRON"), "\n")
        door_sys = os.path.join(self.node_directory("e", "2", "temp"), "door.sys")
        write_lines(door_sys, door_sys_lines(name="WWIV CALLER"), "\n")
        door_sys_inode = os.stat(door_sys).st_ino
        for node, drop_file, name in (("1", chain_txt, b"ADA BYRON"),
                                      ("2", door_sys, b"WWIV CALLER")):
            with self.subTest(drop_file=os.path.basename(drop_file)):
                command = self.entry("/bbs/doors/vistrels/wwiv.sh %C %N", C=drop_file, N=node)
                self.quit(self.call(command, line=Pipes()))
                self.assertIn(name, self.callers())
        self.assert_written_back(door_sys, door_sys_inode, "\n")

    def test_talisman_rundoor_script_given_the_node_number(self):
        # RUNDOOR passes the node number; drop files in temp/<node>/.
        script = self.install_script("talisman.sh")
        line_1 = "/bbs/talisman/temp/%NODE%/door.sys"
        self.guide_says("`%s`" % line_1)
        self.write_config(self.as_installed_here(line_1))
        for node, name in (("4", "door.sys"), ("5", "DOOR.SYS")):
            with self.subTest(drop_file=name):
                drop_file = os.path.join(self.node_directory("temp", node), name)
                write_lines(drop_file, door_sys_lines(name="TALISMAN CALLER " + node), "\n")
                inode = os.stat(drop_file).st_ino
                self.quit(self.call([script, node]))
                self.assert_written_back(drop_file, inode, "\n")
                self.assertIn(b"TALISMAN CALLER " + node.encode(), self.callers())

    def test_door32_sys_socket_handle_through_the_start_script(self):
        # A host that keeps the caller's telnet socket open in the door and
        # names it on DOOR32.SYS line 2; the guide's door32.sh.
        self.write_config(os.path.join(self.bbs, "node%NODE%", "door32.sys"))
        drop_file = os.path.join(self.node_directory("node3"), "DOOR32.SYS")
        script = self.install_script("door32.sh")

        def write(handle):
            write_lines(drop_file, bbs_door32_sys(handle, "SOCKET CALLER"))

        call = self.call([script, "3"], line=Handle(write), strip_telnet=True)
        call.wait_for("Your Choice? >", row=20)
        self.assertTrue(call.received.startswith(b"\xff"), "telnet on the handle")
        self.quit(call)
        self.assertIn(b"SOCKET CALLER", self.callers())

    def test_trusted_graphics_flag_of_door32_sys_for_a_client_that_never_answers(self):
        self.write_config(os.path.join(self.bbs, "node%NODE%", "door32.sys"))
        drop_file = os.path.join(self.node_directory("node4"), "DOOR32.SYS")
        text = guide_script("door32.sh").replace('--node="$1"', '--node="$1" --trust-graphics')
        script = self.install_script("door32.sh", text)

        def write(handle):
            write_lines(drop_file, bbs_door32_sys(handle, "QUIET CALLER", emulation="1"))

        call = self.call([script, "4"], line=Handle(write), strip_telnet=True, answers=False)
        started = time.time()
        self.quit(call)
        self.assertLess(time.time() - started, 15)
        self.assertNotIn(b"\x1b[6n", call.received, "the terminal was not asked")

    def test_door_server_gives_each_connection_the_lowest_free_node(self):
        # socat TCP-LISTEN:PORT,reuseaddr,fork EXEC:"door-node.sh GAME 2",nofork:
        # each accepted socket is its door's standard input and output.
        self.guide_says('EXEC:"/usr/share/vistrels/door-node.sh /bbs/doors/vistrels",nofork')
        self.write_config("DOOR.SYS")  # the script names the drop file
        port = free_port()
        utf8 = self.call(["socat", "TCP-LISTEN:%d,bind=127.0.0.1,reuseaddr,fork" % port,
                          "EXEC:%s %s 2,nofork" % (DOOR_NODE, self.game.path)],
                         env={"PATH": BINARY_DIR + os.pathsep + os.environ["PATH"]},
                         line=Dial(port), strip_telnet=True, encoding="utf-8")
        utf8.wait_for("Your Choice? >", row=20)
        cp437 = self.dial(utf8, port)
        cp437.wait_for("Your Choice? >", row=20)
        for node, caller in (("1", utf8), ("2", cp437)):
            self.assertIn(b"\xff\xfb\x01", caller.received, "the door offers telnet's WILL ECHO")
            self.assertIn(b"\r\xc3\xa9\x1b[6n", caller.received, "the character set asked")
            self.assertTrue(os.path.exists(self.game.file("run/node%s.sock" % node)))
            drop_file = self.game.read("nodes/node%s/DOOR.SYS" % node).split(b"\r\n")
            self.assertEqual(drop_file[3], node.encode(), "DOOR.SYS line 4: the node")
            self.assertEqual(drop_file[9], b"TEST CALLER")
        for caller, frame in ((utf8, HELP_BOX_CORNER.encode("utf-8")), (cp437, b"\xda")):
            caller.send("H\r")
            caller.wait_for(HELP_BOX_CORNER, row=3)
            self.assertIn(frame, caller.received, "the frame in the caller's character set")
        turned_away = self.dial(utf8, port)
        turned_away.wait_closed()
        self.assertIn("All 2 nodes are busy", turned_away.screen_text())
        utf8.hang_up()
        wait_until(lambda: node_is_free(self.game.file("run/node1.lock")),
                   "saw node 1 come free")
        next_caller = self.dial(utf8, port)
        next_caller.wait_for("Your Choice? >", row=20)
        self.assertTrue(os.path.exists(self.game.file("run/node1.sock")))
        next_caller.send("Q\r")
        next_caller.wait_for("Would you like to see the Top Ten List?")
        next_caller.send("n")
        next_caller.wait_closed()
        self.assertIn(b"TEST CALLER", self.callers())

    def dial(self, server, port, encoding="cp437"):
        """Another caller of the door server that `server` started."""
        return self.call(line=Dial(port), strip_telnet=True, encoding=encoding, server=server)


if __name__ == "__main__":
    unittest.main()
