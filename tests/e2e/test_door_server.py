"""The door as a door server runs it, from its shipped systemd units: each
unit's command line (ExecStart) served by socat on a loopback port, a real
RLogin client (rlogin) and a real telnet client (inetutils telnet, USER from
-l) each playing a whole game whose screens, read through pyte, are the pty
call's; hostile logins and unfinished starts refused, with their exit status
and nothing written outside the game directory; the units themselves checked
by systemd-analyze where it can run."""
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import test_telnet_call as whole_game  # noqa: E402  (its game, its pty screens)
from caller_lines import Dial  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from door_server import (RLOGIN, TELNET, UNIT_DIR, PaneSession,  # noqa: E402
                         admit_member_boards, free_port, rlogin_client, socat_server,
                         telnet_client, unit_command, unit_path, unit_setting)
from game_files import VISTRELS, GameDirectory  # noqa: E402
from session import CallerSession  # noqa: E402

UNITS = ("vistrels-rlogin.socket", "vistrels-rlogin@.service", "vistrels-telnet.socket",
         "vistrels-telnet@.service")
LOGIN = "[abc]John Smith"


class Units(unittest.TestCase):
    def test_each_socket_accepts_connections_for_its_template(self):
        for line in ("rlogin", "telnet"):
            socket_unit = "vistrels-%s.socket" % line
            self.assertEqual(unit_setting(socket_unit, "Accept"), "yes")
            self.assertGreater(int(unit_setting(socket_unit, "MaxConnections")), 0)
            self.assertGreater(int(unit_setting(socket_unit, "MaxConnectionsPerSource")), 0)
            service = "vistrels-%s@.service" % line
            command = unit_setting(service, "ExecStart").split()
            self.assertIn("--line=" + line, command)
            self.assertIn("--node=auto", command)
            self.assertNotEqual(unit_setting(service, "User"), "root")
            for key, value in (("NoNewPrivileges", "yes"), ("ProtectSystem", "strict"),
                               ("PrivateTmp", "yes"), ("StandardInput", "socket"),
                               ("StandardOutput", "socket")):
                self.assertEqual(unit_setting(service, key), value, service)
            self.assertEqual(unit_setting(service, "ReadWritePaths"),
                             unit_setting(service, "WorkingDirectory"),
                             "the game directory is the one writable path")

    @unittest.skipUnless(shutil.which("systemd-analyze"), "systemd-analyze is not installed")
    def test_systemd_analyze_verifies_the_units(self):
        scratch = tempfile.mkdtemp(prefix="vistrels-units-")
        self.addCleanup(shutil.rmtree, scratch, True)
        installed_door = unit_setting("vistrels-rlogin@.service", "ExecStart").split()[0]
        for name in UNITS:
            with open(unit_path(name)) as f:
                text = f.read().replace(installed_door, VISTRELS)  # verify wants the program
            with open(os.path.join(scratch, name), "w") as f:
                f.write(text)
        verified = subprocess.run(
            ["systemd-analyze", "verify", "--man=no", *[os.path.join(scratch, name) for name in
                                                        UNITS if name.endswith(".socket")]],
            capture_output=True, text=True, cwd=scratch, timeout=60)
        if "Failed to initialize" in verified.stderr or "not been booted" in verified.stderr:
            self.skipTest("systemd-analyze cannot run here: " + verified.stderr.strip())
        self.assertEqual((verified.returncode, verified.stderr), (0, ""))

    def test_the_units_are_installed_disabled(self):
        with open(os.path.join(UNIT_DIR, "..", "..", "cmake", "install.cmake")) as f:
            self.assertIn("packaging/systemd/vistrels-*", f.read())


def play_through_client(test, call):
    """GAME of test_telnet_call typed into the client, each screen the pty
    call's; the points land in the score file."""
    test.addCleanup(call.close)
    for step, (keys, text, row) in enumerate(whole_game.GAME):
        whole_game.type_on_telnet(call, keys)
        call.wait_for(text, row=row)
        got = whole_game.cells_once_like(call, test.pty_screens[step])
        want = test.pty_screens[step]
        diffs = [(r + 1, c + 1, got[r][c], want[r][c]) for r in range(23) for c in range(80)
                 if got[r][c] != want[r][c]]
        test.assertEqual(diffs[:5], [], "screen after step %d" % step)
    call.press("Enter")
    call.wait_client_gone()
    scores = test.game.read("boards/ABC/wexlan.usr")  # the member board's own
    test.assertEqual(struct.unpack("<i", scores[25:29])[0], 80)
    test.assertEqual(scores[:25].rstrip().upper(), b"JOHN SMITH")


class WholeGames(DoorTest):
    @classmethod
    def setUpClass(cls):
        cls.pty_screens = whole_game.play_on_pty()

    def setUp(self):
        self.game = GameDirectory(whole_game.CLUES)
        admit_member_boards(self.game, ["ABC"])
        self.addCleanup(self.game.cleanup)
        self.drop_file = self.game.read("door.sys")

    def tearDown(self):
        self.assertEqual(self.game.read("door.sys"), self.drop_file, "no drop file written")
        self.assertFalse(os.path.exists(self.game.file("TREVANE.ERR")))

    @unittest.skipUnless(RLOGIN, "rsh-redone-client is not installed (scripts/deps.sh)")
    def test_a_whole_game_through_rlogin(self):
        port = free_port()
        server = socat_server(port, unit_command("vistrels-rlogin@.service"))
        play_through_client(self, PaneSession(self.game, server, rlogin_client(LOGIN, port), port))

    @unittest.skipUnless(TELNET, "inetutils-telnet is not installed (scripts/deps.sh)")
    def test_a_whole_game_through_telnet_with_the_login_as_user(self):
        port = free_port()
        server = socat_server(port, unit_command("vistrels-telnet@.service"))
        play_through_client(self, PaneSession(self.game, server, telnet_client(LOGIN, port), port))


@unittest.skipUnless(TELNET, "inetutils-telnet is not installed (scripts/deps.sh)")
class TelnetLogins(DoorTest):
    def setUp(self):
        self.game = GameDirectory()
        self.addCleanup(self.game.cleanup)
        admit_member_boards(self.game, ["XY1", "ABC"])

    def call(self, client_login):
        port = free_port()
        server = socat_server(port, unit_command("vistrels-telnet@.service"))
        # No USER of the test's own: only -l gives the client one to send.
        dial = telnet_client(client_login, port) if client_login else "%s 127.0.0.1 %d" % (
            TELNET, port)
        client = "env -u USER -u LOGNAME " + dial
        call = PaneSession(self.game, server, client, port)
        self.addCleanup(call.close)
        return call

    def test_a_client_that_sends_no_user_is_asked_for_the_login(self):
        call = self.call(None)
        call.wait_for("Login ([TAG]Your Name):")
        call.type("[xy1]Ann Lee")
        call.press("Enter")
        call.wait_for("Your Choice? >", row=20)
        call.type("Q")
        call.press("Enter")
        call.wait_for("Would you like to see the Top Ten List?")
        call.type("n")
        call.wait_client_gone()
        self.assertEqual(self.game.read("boards/XY1/wexlan.usr")[:25].rstrip().upper(), b"ANN LEE")

    def test_a_bad_user_is_told_in_one_line(self):
        call = self.call("[a.b]Ann")
        call.wait_client_gone()
        self.assertIn("Login refused: the board tag is not 1 to 8 letters or digits.",
                      call.screen_text())
        self.assertTrue(self.game.read("TREVANE.ERR").startswith(
            b'Trevane: door server login "[a.b]Ann" refused'))


def rlogin_call(test, tcp_start=b""):
    """A raw RLogin caller of test.game through the RLogin unit's command, one
    connection (socat becomes the door, so its exit status is the door's),
    sent tcp_start first."""
    port = free_port()
    server = socat_server(port, unit_command("vistrels-rlogin@.service"), fork=False)
    call = CallerSession(test.game, command=server, line=Dial(port), answers=False)
    test.addCleanup(call.close)
    if tcp_start:
        call.write(tcp_start)
    return call


class RloginStarts(DoorTest):
    """One connection each, socat becoming the door, so its exit status is
    the door's; the caller a raw RLogin client."""

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="vistrels-door-server-")
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.game = GameDirectory(path=os.path.join(self.scratch, "game"))
        admit_member_boards(self.game, ["ABC"])
        self.before = set(os.listdir(self.game.path))

    def call(self, tcp_start=b""):
        return rlogin_call(self, tcp_start)

    def test_hostile_logins_are_refused_and_nothing_is_written_outside(self):
        cases = [
            # (what, start bytes, exit status, the caller's line, the log's first words)
            ("an overlong server user", b"\0bob\0[ABC]" + b"n" * 100 + b"\0ansi\0", 5, None,
             b"Trevane: RLogin: an RLogin start's field is longer than 64 bytes"),
            ("an overlong terminal", b"\0bob\0[ABC]John\0" + b"t" * 65, 5, None,
             b"Trevane: RLogin: an RLogin start's field is longer"),
            ("no NULs", b"bob [ABC]John ansi", 5, None,
             b"Trevane: RLogin: the RLogin start does not begin with a NUL"),
            ("a tag with ../", b"\0bob\0[../x]John\0ansi/9600\0", 3,
             b"Login refused: the board tag is not 1 to 8 letters or digits.",
             b'Trevane: door server login "bob / [../x]John" refused'),
            ("a tag with /", b"\0bob\0[A/B]John\0ansi/9600\0", 3,
             b"Login refused: the board tag is not 1 to 8 letters or digits.",
             b'Trevane: door server login "bob / [A/B]John" refused'),
            ("control characters in the name", b"\0bob\0[ABC]Jo\x1b[2J\x07hn\0ansi\0", 3,
             b"Login refused: the name is not 1 to 25 printable characters.",
             b'Trevane: door server login "bob / [ABC]Jo?[2J?hn" refused'),
            ("a board that is no member", b"\0bob\0[ZZZ]John\0ansi\0", 3,
             b"Login refused: the board ZZZ is not a member of this door server.",
             b'Trevane: door server login "bob / [ZZZ]John" refused'),
            ("a start that never finishes", b"\0bob\0[ABC]Jo", 5, None,
             b"Trevane: RLogin: no whole RLogin start within 5 seconds"),
        ]
        for what, start, status, told, logged in cases:
            with self.subTest(what):
                call = self.call(start)
                self.assertEqual(call.wait_exit(), status)
                if told:
                    self.assertIn(told + b"\r\n", call.received)
                self.assertNotIn(b"Your Choice?", call.received)
                self.assertTrue(self.game.read("TREVANE.ERR").startswith(logged),
                                self.game.read("TREVANE.ERR"))
                os.remove(self.game.file("TREVANE.ERR"))
                self.assertEqual(os.listdir(self.scratch), ["game"])
                made = set(os.listdir(self.game.path)) - self.before
                self.assertLessEqual(made, {"stderr.txt", "run"}, "only the door's own")

    def test_a_member_board_calling_from_another_address_is_refused(self):
        admit_member_boards(self.game, ["ABC"], address="192.0.2.7")
        call = self.call(b"\0bob\0[ABC]John\0ansi\0")
        self.assertEqual(call.wait_exit(), 3)
        self.assertIn(b"Login refused: board ABC's callers do not come from 127.0.0.1.\r\n",
                      call.received)
        self.assertFalse(os.path.exists(self.game.file("boards")), "no space made for it")

    def test_the_window_size_is_asked_for_and_never_taken_as_keys(self):
        call = self.call()
        caller = call.line.caller
        caller.sendall(b"\0bob\0" + LOGIN.encode() + b"\0ansi/38400\0")
        caller.settimeout(10)
        self.assertEqual(caller.recv(1), b"\0", "the start answered with a NUL")
        deadline = time.monotonic() + 10
        urgent = None
        while urgent is None and time.monotonic() < deadline:
            try:
                urgent = caller.recv(1, socket.MSG_OOB)
            except (BlockingIOError, OSError):
                time.sleep(0.05)
        self.assertEqual(urgent, b"\x80", "the urgent byte asks for the window size")
        call.wait_for("Your Choice? >", row=20)
        call.send(b"\xff\xffss\0\x19\0\x50\0\0\0\0Q\r")
        call.wait_for("Would you like to see the Top Ten List?")
        call.send("n")
        self.assertEqual(call.wait_exit(), 0)
        self.assertNotIn(b"Not a valid choice", call.received)


class MemberBoards(DoorTest):
    """Two member boards' callers of one name at once, each through the RLogin
    unit's command: a node each, and a record in each board's own space."""

    def setUp(self):
        self.game = GameDirectory()
        self.addCleanup(self.game.cleanup)
        admit_member_boards(self.game, ["AAA", "BBB"])

    def call(self, login):
        call = rlogin_call(self, b"\0bob\0" + login + b"\0ansi/38400\0")
        call.wait_for("Your Choice? >", row=20)
        return call

    def test_two_boards_callers_of_one_name_get_a_node_and_a_record_each(self):
        first, second = self.call(b"[AAA]John Smith"), self.call(b"[BBB]John Smith")
        run = self.game.file("run")
        self.assertEqual(sorted(n for n in os.listdir(run) if n.endswith(".sock")),
                         ["node1.sock", "node2.sock"])
        for call in (first, second):
            call.send("Q\r")
            call.wait_for("Would you like to see the Top Ten List?")
            call.send("n")
            self.assertEqual(call.wait_exit(), 0)
        for board in ("AAA", "BBB"):
            scores = self.game.read("boards/%s/wexlan.usr" % board)
            self.assertEqual(scores[:25].rstrip().upper(), b"JOHN SMITH", board)
        self.assertFalse(os.path.exists(self.game.file("wexlan.usr")), "no record of the host's")


if __name__ == "__main__":
    unittest.main()
