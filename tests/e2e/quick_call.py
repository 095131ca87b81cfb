"""Fast calls of build/vistrels for the tests and benchmarks of the shared
files: a game directory with one puzzle, the caller on a pty typing ahead,
the output searched as raw bytes (what the caller sees is checked by the
pyte tests; these look at the files left behind)."""
import os
import struct
import time

from game_files import QUICK_ANSWER, GameDirectory, GameFiles, door_sys_lines, write_lines
from game_files import clue_record  # noqa: F401  (the benchmarks make their puzzles with it)
from game_files import write_config as write_config_file
from session import CallerSession

ANSWER = QUICK_ANSWER
MENU_PROMPT = b"Your Choice? >"
MAIN_MENU = b"]uit - Your Choice? >"
TOP_TEN_QUESTION = b"Would you like to see the Top Ten List?"
# A win from the main menu and back to it: play, guess, Enter at the win,
# quit to the menu. Typed ahead once the main menu shows.
WIN_KEYS = "P\rG\r%s\r\rQ\r" % ANSWER
QUIT_KEYS = "Q\rN"
SCORE_RECORD = 29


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
    write_config_file(os.path.join(path, config), drop_file)


def write_drop_file(path, name, node=1):
    write_lines(path, door_sys_lines(name=name, node=node), "\n")


def make_game_dir(path=None, name="JOHN SMITH", score_file=b""):
    """A game directory (path, or a new one) with one puzzle, door.cfg,
    DOOR.SYS for the caller and the given score file; its path."""
    return GameDirectory(path=path, name=name, score_file=score_file).path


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


class QuickCall(CallerSession):
    """One call of the door in the game directory at path, its bytes only
    searched; its stderr is kept beside the configuration it is given."""

    def __init__(self, path, file_size_limit=None, env=None, config="door.cfg", user=None,
                 lean=True):
        if not lean:
            env = dict(env or {}, VISTRELS_LEAN_OUTPUT="off")
        super().__init__(GameFiles(path), args=(config, "/FD"), env=env, screen=False,
                         file_size_limit=file_size_limit, user=user,
                         stderr_name=os.path.splitext(config)[0] + ".stderr")


def win_and_reach_quit(call, timeout=30.0):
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
    with QuickCall(path, **options) as call:
        win_and_reach_quit(call)
        call.send(QUIT_KEYS)
        started = time.monotonic()
        code = call.wait_exit()
        return code, time.monotonic() - started


def whole_call(path, **options):
    """A call that wins 100 points and quits; its exit status."""
    return timed_call(path, **options)[0]
