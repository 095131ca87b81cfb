"""A league on loopback for the end-to-end tests: a hub and member boards,
each with its own game directory, spool and binkd (Debian's /usr/sbin/binkd,
run in the foreground as the test's child), set up through vistrels-league
setup and its binkd.conf lines; league files read and written as
docs/league-format.md describes them."""
import fcntl
import hashlib
import os
import shutil
import socket
import subprocess
import tempfile

from caller_lines import free_port
from game_files import BINARY_DIR, GameDirectory
from waits import wait_until

LEAGUE_TOOL = os.path.join(BINARY_DIR, "vistrels-league")
BINKD = "/usr/sbin/binkd"
LEAGUE = "VTL"
SEASON = 2
HUB_ADDRESS = "2:250/1"


def league_tool(game, *args, check=True, env=None):
    """vistrels-league in the game directory: (exit status, stdout + stderr)."""
    run = subprocess.run([LEAGUE_TOOL, *args, "--game-dir=" + game], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=120,
                         env=None if env is None else {**os.environ, **env})
    text = run.stdout.decode("cp437")
    if check and run.returncode not in (0, 3):
        raise AssertionError("vistrels-league %s: %d\n%s" % (" ".join(args), run.returncode, text))
    return run.returncode, text


def league_file_bytes(league=LEAGUE, season=SEASON, kind="scores", origin="2:250/2", tag="ALPHA",
                      sequence=1, whole=True, records=()):
    """A league file's bytes; records are (board, points, date, name)."""
    lines = ["VISTRELS LEAGUE 1", "league " + league, "season %d" % season, "kind " + kind,
             "origin " + origin, "tag " + tag, "sequence %d" % sequence,
             "whole " + ("yes" if whole else "no"), "records %d" % len(records)]
    lines += ["%s %d %s %s" % record for record in records]
    body = ("\n".join(lines) + "\n").encode("cp437")
    return body + b"sha256 " + hashlib.sha256(body).hexdigest().encode() + b"\n"


def node_lines(setup_text):
    """{address: (password, inbound box)} of setup's binkd.conf node lines."""
    nodes = {}
    for line in setup_text.split("\n"):
        if line.startswith("node "):
            words = line.split()
            nodes[words[1].split("@")[0]] = (words[3], words[6])
    return nodes


def link_boxes(game):
    """{link address: its inbound box} as league.cfg in the game directory records them."""
    with open(os.path.join(game, "league.cfg")) as f:
        return {words[1]: words[2] for words in (line.split() for line in f)
                if words[:1] == ["inbox"]}


def read_league_file(data):
    """(header dict, {(board, name): points}) of a league file whose checksum
    holds; AssertionError otherwise."""
    body, _, last = data[:-1].rpartition(b"\n")
    body += b"\n"
    if last != b"sha256 " + hashlib.sha256(body).hexdigest().encode():
        raise AssertionError("a league file whose checksum does not hold")
    header, players = {}, {}
    lines = body.decode("cp437").split("\n")[1:-1]
    count = None
    for line in lines:
        if count is None:
            key, _, value = line.partition(" ")
            header.setdefault(key, []).append(value)
            if key == "records":
                count = int(value)
            continue
        board, points, _date, name = line.split(" ", 3)
        players[(board, name)] = int(points)
    return header, players


class Board:
    """One board of the league: its game directory (with the quick puzzle),
    its spool and its binkd configuration."""

    def __init__(self, root, name, address, tag, role="member"):
        self.name, self.address, self.tag, self.role = name, address, tag, role
        self.port = free_port()
        self.top = os.path.join(root, name)
        self.game = GameDirectory(path=os.path.join(self.top, "game")).path
        self.outbound = os.path.join(self.top, "outbound")
        self.inbound = os.path.join(self.top, "inbound")
        self.insecure = os.path.join(self.top, "insecure")
        for folder in (self.outbound, self.inbound, self.insecure, os.path.join(self.top, "tmp")):
            os.makedirs(folder, exist_ok=True)
        self.config = os.path.join(self.top, "binkd.conf")
        self.log = os.path.join(self.top, "binkd.out")

    def setup(self, *options, env=None):
        """vistrels-league setup; its binkd.conf lines written under the
        board's own (domain, ports, logs). Returns {link: (password, box)}."""
        common = ["--league=" + LEAGUE, "--address=" + self.address, "--tag=" + self.tag,
                  "--outbound=" + self.outbound, "--inbound=" + self.inbound,
                  "--inbound-nonsecure=" + self.insecure, "--season=%d" % SEASON,
                  "--program=" + LEAGUE_TOOL]
        _, text = league_tool(self.game, "setup", *common, *options, env=env)
        lines = text.split("# binkd.conf", 1)[1].split("\n")[1:]
        self.write_binkd_config([line for line in lines if line and not line.startswith("#")])
        self.links = node_lines(text)
        return self.links

    def write_binkd_config(self, league_lines):
        zone = self.address.split(":")[0]
        base = ["domain fidonet %s %s" % (self.outbound, zone),
                'sysname "%s"' % self.name, 'sysop "test"', 'location "loopback"',
                "nodeinfo 115200,TCP,BINKP", "iport %d" % self.port, "bindaddr 127.0.0.1",
                "log " + os.path.join(self.top, "binkd.log"), "loglevel 4", "conlog 4",
                "pid-file " + os.path.join(self.top, "binkd.pid"),
                "temp-inbound " + os.path.join(self.top, "tmp")]
        with open(self.config, "w") as f:
            f.write("\n".join(base + league_lines) + "\n")

    def league(self, *args, check=True):
        return league_tool(self.game, *args, check=check)

    def standings(self):
        """The players of league.std by (board, name)."""
        with open(os.path.join(self.game, "league.std"), "rb") as f:
            return read_league_file(f.read())[1]

    def league_log(self):
        try:
            with open(os.path.join(self.game, "league.log"), "rb") as f:
                return f.read().decode("cp437")
        except FileNotFoundError:
            return ""

    def box(self, link):
        return link_boxes(self.game)[link]

    def inbound_league_files(self):
        """The league files waiting in the secure inbound and every link's box."""
        folders = [self.inbound] + [box for _, box in self.links.values()]
        return sorted(n for folder in folders for n in os.listdir(folder)
                      if n.lower().endswith(".vlg"))

    def wait_for_toss(self):
        """Until no toss holds the league's lock (on league.cfg)."""
        with open(os.path.join(self.game, "league.cfg"), "rb") as config:
            fcntl.flock(config, fcntl.LOCK_EX)
            fcntl.flock(config, fcntl.LOCK_UN)

    def send_to_hub(self, name, data):
        """A file of the test's making queued in the board's outbound for the hub."""
        path = os.path.join(self.top, name)
        with open(path, "wb") as f:
            f.write(data)
        with open(os.path.join(self.outbound, "00fa0001.clo"), "a") as flow:
            flow.write("^%s\n" % path)


class League:
    """The hub and its members on loopback; the hub's binkd serves until
    close()."""

    def __init__(self, members):
        self.root = tempfile.mkdtemp(prefix="vistrels-league-")
        self.hub = Board(self.root, "hub", HUB_ADDRESS, "HUB", role="hub")
        self.members = [Board(self.root, "board%d" % (i + 1), address, tag)
                        for i, (address, tag) in enumerate(members)]
        member_options = ["--member=%s,%s" % (m.address, m.tag) for m in self.members]
        made = self.hub.setup("--role=hub", "--flavour=hold", *member_options)
        # Each member takes the password the hub's setup made for it: the
        # first on its command line, the others from the environment.
        for i, member in enumerate(self.members):
            member.password = made[member.address][0]
            given = {"env": {"VISTRELS_LEAGUE_PASSWORD": member.password}} if i else {}
            options = [] if i else ["--password=" + member.password]
            member.setup("--hub=" + HUB_ADDRESS, "--hub-host=127.0.0.1:%d" % self.hub.port,
                         *options, **given)
        self.hub_binkd = None
        self.start_hub()

    def start_hub(self):
        self.hub_log = open(self.hub.log, "ab")
        self.hub_binkd = subprocess.Popen([BINKD, "-s", self.hub.config], stdout=self.hub_log,
                                          stderr=subprocess.STDOUT, start_new_session=True)
        wait_until(self._hub_listens, "the hub's binkd listening")

    def _hub_listens(self):
        try:
            socket.create_connection(("127.0.0.1", self.hub.port), timeout=1).close()
            return True
        except OSError:
            return False

    def poll(self, member):
        """One binkd session of the member with the hub (binkd -p -P), then
        both sides' tosses (binkd's exec) waited for."""
        with open(member.log, "ab") as log:
            run = subprocess.run([BINKD, "-p", "-P", HUB_ADDRESS, member.config], stdout=log,
                                 stderr=subprocess.STDOUT, timeout=120)
        if run.returncode != 0:
            raise AssertionError("binkd poll of %s: %d" % (member.name, run.returncode))
        for board in (self.hub, member):
            wait_until(lambda: not board.inbound_league_files(),
                       "%s's inbound tossed" % board.name)
            board.wait_for_toss()

    def close(self):
        if self.hub_binkd and self.hub_binkd.poll() is None:
            os.killpg(self.hub_binkd.pid, 15)
            self.hub_binkd.wait(timeout=30)
        self.hub_log.close()
        shutil.rmtree(self.root, ignore_errors=True)
