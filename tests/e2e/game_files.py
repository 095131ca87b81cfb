"""The game directory of an end-to-end call and its files: the built
programs, the sample DOOR.SYS of tests/fixtures, configurations, clue,
score and top-ten files."""
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(__file__)
BINARY_DIR = os.path.abspath(os.environ.get("VISTRELS_BINARY_DIR", HERE + "/../../build"))
SOURCE_DIR = os.path.abspath(os.environ.get("VISTRELS_SOURCE_DIR", os.path.join(HERE, "../..")))
VISTRELS = os.path.join(BINARY_DIR, "vistrels")
CLUETOOL = os.path.join(BINARY_DIR, "cluetool")
DOOR_SYS_FIXTURE = os.path.join(SOURCE_DIR, "tests/fixtures/door.sys")
# The one puzzle of a GameDirectory made without a clue source.
QUICK_ANSWER = "ADA LOVELACE"
QUICK_CLUES = ["Born in 1815", "A poet's daughter", "Babbage", "Notes", "First programmer"]


def door_sys_lines(name="JOHN SMITH", time_allowed=60, com="COM1:", node=1):
    """The lines of tests/fixtures/door.sys, index n being line n (0 unused),
    with the caller's name (line 10), minutes left (19), port (1) and node
    (4)."""
    with open(DOOR_SYS_FIXTURE, "rb") as f:
        lines = [""] + f.read().decode("cp437").split("\r\n")[:-1]
    lines[1], lines[4], lines[10], lines[19] = com, str(node), name, str(time_allowed)
    return lines


def door32_sys_lines(handle, name="John Smith", alias="Johnny", minutes=45, emulation="1",
                     node="1", comm_type=2):
    """DOOR32.SYS naming the caller's socket by descriptor (comm type 2,
    telnet), index n being line n."""
    return ["", str(comm_type), str(handle), "38400", "Mystic BBS", "5", name, alias, "30",
            str(minutes), emulation, node]


def write_lines(path, lines, end="\r\n"):
    """Writes lines[1:] (index 0 unused), each ended by `end`."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", newline="", encoding="cp437") as f:
        f.write("".join(line + end for line in lines[1:]))


def write_config(path, drop_file, show_answer="Y"):
    """A door configuration file naming the drop file."""
    with open(path, "w", newline="") as f:
        f.write("%s\r\nTest BBS\r\nJoe\r\nSysop\r\nVistrels\r\n%s\r\n" % (drop_file, show_answer))


def clue_record(answer, clues):
    fields = [answer.ljust(30)[:30]] + [c.ljust(25)[:25] for c in clues]
    return "".join(fields).encode("cp437")


class GameFiles:
    """A game directory's files, by name."""

    def __init__(self, path):
        self.path = path

    def file(self, name):
        return os.path.join(self.path, name)

    def read(self, name, mode="rb"):
        with open(self.file(name), mode) as f:
            return f.read()

    def cleanup(self):
        shutil.rmtree(self.path, ignore_errors=True)


class GameDirectory(GameFiles):
    """A temporary game directory (or `path`, made if need be) with a clue
    database, door.cfg, DOOR.SYS (LF line ends) and the given score file.
    Without clues_csv the database is built directly, with the one puzzle
    QUICK_ANSWER, for calls that must start fast."""

    def __init__(self, clues_csv=None, show_answer="Y", door_sys=None, path=None,
                 name="JOHN SMITH", score_file=b""):
        if path:
            os.makedirs(path, exist_ok=True)
        super().__init__(path or tempfile.mkdtemp(prefix="vistrels-e2e-"))
        if clues_csv is None:
            with open(self.file("data.inf"), "wb") as f:
                f.write(clue_record(QUICK_ANSWER, QUICK_CLUES))
        else:
            with open(self.file("clues.csv"), "w") as f:
                f.write(clues_csv)
            subprocess.run([CLUETOOL, "build", self.file("clues.csv"), self.file("data.inf")],
                           check=True, stdout=subprocess.DEVNULL)
        write_config(self.file("door.cfg"), "door.sys", show_answer)
        write_lines(self.file("door.sys"), door_sys or door_sys_lines(name=name), "\n")
        if score_file:
            with open(self.file("wexlan.usr"), "wb") as f:
                f.write(score_file)


def score_records(path):
    """The score file as a dict of name -> score."""
    with open(path, "rb") as f:
        data = f.read()
    records = {}
    for at in range(0, len(data) - len(data) % 29, 29):
        name = data[at:at + 25].decode("cp437").rstrip()
        records[name] = int.from_bytes(data[at + 25:at + 29], "little", signed=True)
    return records


def top_ten(directory):
    """The top-ten data file (WEXLAN.BUL, whatever its letter case) in the
    directory, as a dict of upper-cased name -> score."""
    name = next(n for n in os.listdir(directory) if n.upper() == "WEXLAN.BUL")
    with open(os.path.join(directory, name), "rb") as f:
        lines = f.read().decode("cp437").split("\r\n")[1:11]
    places = {}
    for line in lines:
        score, _, name = line.partition(",")
        if name and name != "NO NAME":
            places[name.upper()] = int(score)
    return places


def leftover_temporaries(directory):
    return [name for name in os.listdir(directory) if ".tmp" in name]


def file_text(path):
    """The text of a file, None when there is none."""
    try:
        with open(path, "rb") as f:
            return f.read().decode("cp437").rstrip()
    except OSError:
        return None


def read_or(path, missing):
    """The text of a file for a report: `missing` when there is none."""
    text = file_text(path)
    return missing if text is None else text or "(empty)"
