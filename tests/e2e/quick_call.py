"""Fast calls of build/vistrels for the tests and benchmarks of the shared
files: a game directory made in place, the caller on a pty answering the ANSI
probe and typing ahead, the output read as raw bytes (what the caller sees is
checked by the pyte tests; these look at the files left behind). The door
sends its own bytes unless asked for lean output: keys typed ahead leave it
no wait to show the screens in between, which the lean stage then never
draws, while the door's own bytes hold every screen's text."""
import os
import pty
import resource
import select
import signal
import struct
import subprocess
import tempfile
import time

from session import VISTRELS, door_sys_lines, write_lines

ANSWER = "ADA LOVELACE"
MENU_PROMPT = b"Your Choice? >"
MAIN_MENU = b"]uit - Your Choice? >"
TOP_TEN_QUESTION = b"Would you like to see the Top Ten List?"
# A win from the main menu and back to it: play, guess, Enter at the win,
# quit to the menu. Typed ahead once the main menu shows.
WIN_KEYS = "P\rG\r%s\r\rQ\r" % ANSWER
QUIT_KEYS = "Q\rN"
SCORE_RECORD = 29


def clue_record(answer, clues):
    fields = [answer.ljust(30)[:30]] + [c.ljust(25)[:25] for c in clues]
    return "".join(fields).encode("cp437")


def score_record(name, score):
    return name.encode("cp437").ljust(25, b" ")[:25] + struct.pack("<i", score)


def scores_of(data):
    """{name: score} of every whole record, and the number of whole records."""
    found = {}
    for at in range(0, len(data) - SCORE_RECORD + 1, SCORE_RECORD):
        name = data[at:at + 25].decode("cp437").rstrip(" ")
        found.setdefault(name, struct.unpack("<i", data[at + 25:at + 29])[0])
    return found


def write_config(path, config, drop_file):
    with open(os.path.join(path, config), "w", newline="") as f:
        f.write("%s\r\nTest BBS\r\nJoe\r\nSysop\r\nVistrels\r\nY\r\n" % drop_file)


def write_drop_file(path, name):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_lines(path, door_sys_lines(name=name), "\n")


def make_game_dir(path=None, name="JOHN SMITH", score_file=b""):
    """A game directory with one puzzle, door.cfg, DOOR.SYS for the caller
    and the given score file."""
    path = path or tempfile.mkdtemp(prefix="vistrels-files-")
    with open(os.path.join(path, "data.inf"), "wb") as f:
        f.write(clue_record(ANSWER, ["Born in 1815", "A poet's daughter", "Babbage", "Notes",
                                     "First programmer"]))
    write_config(path, "door.cfg", "door.sys")
    write_drop_file(os.path.join(path, "door.sys"), name)
    if score_file:
        with open(os.path.join(path, "wexlan.usr"), "wb") as f:
            f.write(score_file)
    return path


def read_files(path):
    """Every file of the directory by name, as bytes."""
    files = {}
    for entry in os.listdir(path):
        full = os.path.join(path, entry)
        if os.path.isfile(full):
            with open(full, "rb") as f:
                files[entry] = f.read()
    return files


def temporaries(path):
    return sorted(e for e in os.listdir(path) if ".tmp" in e)


class QuickCall:
    """One call: the door started on a pty in the game directory."""

    def __init__(self, path, file_size_limit=None, env=None, config="door.cfg", user=None,
                 lean=False):
        self.master, slave = pty.openpty()
        full_env = dict(os.environ)
        full_env.pop("VISTRELS_SYSOP_TTY", None)
        if not lean:
            full_env["VISTRELS_LEAN_OUTPUT"] = "off"
        full_env.update(env or {})

        def limits():
            if user is not None:
                os.setgid(user)
                os.setuid(user)
            if file_size_limit is not None:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        self.process = subprocess.Popen([VISTRELS, config, "/FD"], cwd=path, stdin=slave,
                                        stdout=slave, stderr=subprocess.DEVNULL, env=full_env,
                                        start_new_session=True, preexec_fn=limits)
        os.close(slave)
        self.received = b""
        self.answered_probe = False

    def pump(self, timeout):
        ready, _, _ = select.select([self.master], [], [], max(timeout, 0))
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        self.received += data
        if not self.answered_probe and b"\x1b[6n" in self.received:
            self.answered_probe = True
            self.send("\x1b[1;1R")
        return bool(data)

    def wait_for(self, text, count=1, timeout=10.0):
        deadline = time.time() + timeout
        while self.received.count(text) < count:
            if time.time() > deadline or (not self.pump(deadline - time.time())
                                          and self.process.poll() is not None):
                raise AssertionError("never saw %r; got %r" % (text, self.received[-300:]))

    def send(self, text):
        os.write(self.master, text.encode("cp437"))

    def wait_exit(self, timeout=15.0):
        deadline = time.time() + timeout
        while self.process.poll() is None and time.time() < deadline:
            self.pump(0.05)
        code = self.process.poll()
        if code is None:
            raise AssertionError("the door did not end; got %r" % self.received[-300:])
        return code

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()

    def close(self):
        self.kill()
        try:
            os.close(self.master)
        except OSError:
            pass


def win_and_reach_quit(call, timeout=10.0):
    """Up to the moment before the quit key: the main menu after one win."""
    call.wait_for(MENU_PROMPT, timeout=timeout)
    call.send(WIN_KEYS)
    call.wait_for(MAIN_MENU, count=2, timeout=timeout)


def top_ten_of(data):
    """(name, score) of the ten places of a top-ten data file."""
    places = []
    for line in data.split(b"\r\n")[1:11]:
        score, name = line.split(b",", 1)
        places.append((name.decode("cp437"), int(score)))
    return places


def timed_call(path, **options):
    """A call that wins 100 points and quits: its exit status and the
    seconds from the quit key to the door's end."""
    call = QuickCall(path, **options)
    try:
        win_and_reach_quit(call)
        call.send(QUIT_KEYS)
        started = time.time()
        code = call.wait_exit()
        return code, time.time() - started
    finally:
        call.close()


def whole_call(path, **options):
    """A call that wins 100 points and quits; its exit status."""
    return timed_call(path, **options)[0]
