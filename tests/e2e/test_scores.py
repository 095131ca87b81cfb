"""vistrels-scores beside real doors: a season's reset while twenty calls win
points (every point in exactly one season, the old season's top ten in the
hall of fame), and the exports checked: JSON against docs/scores.schema.json,
HTML by a parser (hostile names are text), ANSI through pyte against the
door's own top-ten screen and byte for byte against its colour bulletin."""
import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time
import unittest

import pyte

sys.path.insert(0, os.path.dirname(__file__))
import quick_call as q  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import BINARY_DIR, SOURCE_DIR, GameDirectory  # noqa: E402
from session import CallerSession  # noqa: E402
from waits import EXIT_WAIT  # noqa: E402

SCORES = os.path.join(BINARY_DIR, "vistrels-scores")
SCHEMA = os.path.join(SOURCE_DIR, "docs/scores.schema.json")
CALLS = 20
WIN = 100  # the points of a call's one win (q.WIN_KEYS)


def scores_tool(path, *args):
    return subprocess.run([SCORES, "--game-dir=" + path, *args], capture_output=True,
                          timeout=EXIT_WAIT)


def score_file(records):
    return b"".join(q.score_record(name, score) for name, score in records)


def proper_name(name):
    """The door's proper-casing of a name (no name here ends in II, III or IV)."""
    return re.sub(r"[A-Za-z]+", lambda m: m.group(0).capitalize(), name)


def expected_top_ten(records):
    """The top ten of a score file's records: above 0, best first, equal points in
    file order (no name here appears twice)."""
    best = sorted((r for r in records.items() if r[1] > 0), key=lambda r: -r[1])[:10]
    return [(proper_name(name), score) for name, score in best]


def schema_errors(value, schema, root, where="$"):
    """What is wrong with value by the JSON Schema keywords docs/scores.schema.json
    uses ($ref, type, const, required, additionalProperties, properties, items,
    maxItems, minimum, maximum, pattern)."""
    if "$ref" in schema:
        return schema_errors(value, root["$defs"][schema["$ref"].split("/")[-1]], root, where)
    types = {"object": dict, "array": list, "string": str, "integer": int}
    if "type" in schema and (not isinstance(value, types[schema["type"]])
                             or isinstance(value, bool)):
        return ["%s: not of type %s" % (where, schema["type"])]
    errors = []
    if "const" in schema and value != schema["const"]:
        errors.append("%s: not %r" % (where, schema["const"]))
    if isinstance(value, dict):
        errors += ["%s: %s missing" % (where, key) for key in schema.get("required", [])
                   if key not in value]
        properties = schema.get("properties", {})
        for key, item in value.items():
            if key in properties:
                errors += schema_errors(item, properties[key], root, where + "." + key)
            elif schema.get("additionalProperties") is False:
                errors.append("%s: %s not allowed" % (where, key))
    if isinstance(value, list):
        if len(value) > schema.get("maxItems", len(value)):
            errors.append("%s: more than %d items" % (where, schema["maxItems"]))
        for i, item in enumerate(value):
            errors += schema_errors(item, schema.get("items", {}), root, "%s[%d]" % (where, i))
    if isinstance(value, int) and not schema.get("minimum", value) <= value <= schema.get(
            "maximum", value):
        errors.append("%s: %d out of range" % (where, value))
    if isinstance(value, str) and "pattern" in schema and not re.search(schema["pattern"], value):
        errors.append("%s: %r does not match %s" % (where, value, schema["pattern"]))
    return errors


class PageReading(html.parser.HTMLParser):
    """The tags, attributes and texts of an HTML page."""

    def __init__(self):
        super().__init__()
        self.tags, self.attributes, self.cells, self.captions = [], [], [], []
        self.texts = {}
        self.open = []

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        self.attributes += [(tag, name, value) for name, value in attrs]
        self.open.append(tag)
        self.texts[tag] = self.texts.get(tag, [])
        self.texts[tag].append("")

    def handle_endtag(self, tag):
        if self.open and self.open[-1] == tag:
            self.open.pop()

    def handle_data(self, data):
        if self.open:
            self.texts[self.open[-1]][-1] += data


class SeasonReset(DoorTest):
    def run_call(self, path, k, at_quit, failures):
        config, drop_file = "node%d.cfg" % k, "node%d/door.sys" % k
        q.write_config(path, config, drop_file)
        q.write_drop_file(os.path.join(path, drop_file), "PLAYER %d" % k, node=k + 1)
        try:
            with q.QuickCall(path, config=config) as call:
                q.win_and_reach_quit(call, timeout=120)
                at_quit.wait(timeout=300)
                time.sleep(0.01 * k)  # the quits spread over the reset
                call.send(q.QUIT_KEYS)
                self.assertEqual(call.wait_exit(timeout=120), 0, call.report())
        except Exception as failure:
            failures.append((k, failure))
            at_quit.abort()  # the others go on at once, and the test fails

    def test_a_reset_during_twenty_calls_puts_every_point_in_one_season(self):
        # Five of the players have points from before: a door that carried them
        # into the new season would count them twice.
        seeds = [("SEED %d" % k, 37 * k) for k in range(1, 13)]
        seeds += [("PLAYER %d" % k, 1000 + 10 * k) for k in range(5)]
        path = q.make_game_dir(score_file=score_file(seeds))
        try:
            at_quit = threading.Barrier(CALLS + 1)
            failures = []
            calls = [threading.Thread(target=self.run_call, args=(path, k, at_quit, failures))
                     for k in range(CALLS)]
            for call in calls:
                call.start()
            try:
                at_quit.wait(timeout=300)
            except threading.BrokenBarrierError:
                pass
            time.sleep(0.08)
            reset = scores_tool(path, "reset", "--archive")
            for call in calls:
                call.join()
            self.assertEqual(failures, [])
            self.assertEqual(reset.returncode, 0, reset.stderr)

            files = q.read_files(path)
            old, new = q.scores_of(files["wexlan.usr.season1"]), q.scores_of(files["wexlan.usr"])
            seed = dict(seeds)
            for k in range(CALLS):
                name = "PLAYER %d" % k
                won_old = old[name] - seed.get(name, 0)
                self.assertIn((won_old, new.get(name, 0)), [(WIN, 0), (0, WIN)], name)
            for name, score in seeds:
                if not name.startswith("PLAYER"):
                    self.assertEqual(old[name], score)
                    self.assertNotIn(name, new)
            self.assertEqual(sum(old.values()) - sum(seed.values()) + sum(new.values()),
                             CALLS * WIN, "every point won in one season")
            print("\n%d calls saved before the reset, %d after" %
                  (CALLS - len(new), len(new)), file=sys.stderr)

            hall = json.loads(files["halloffame.json"])
            self.assertEqual(len(hall["seasons"]), 1)
            season = hall["seasons"][0]
            self.assertEqual(season["season"], 1)
            self.assertEqual([(p["name"], p["points"]) for p in season["top_ten"]],
                             expected_top_ten(old))
            self.assertEqual([p["place"] for p in season["top_ten"]], list(range(1, 11)))
            for name, score in q.top_ten_of(files["Wexlan.BUL"]):
                if name != "NO NAME":
                    self.assertEqual(score, new[name.upper()], "the new top ten: " + name)
            self.assertEqual(q.temporaries(path), [])

            shown = scores_tool(path, "hall")
            self.assertEqual(shown.returncode, 0)
            self.assertIn(b"Season 1, ", shown.stdout)
            first, points = expected_top_ten(old)[0]
            self.assertRegex(shown.stdout.decode(), r"\n   1\. %s +%d\n" % (first, points))
        finally:
            shutil.rmtree(path, ignore_errors=True)


HOSTILE = [("<script>alert(1)</script>", 900), ('Tom & "Jerry" \'O\'', 800),
           ("ESC\x1b[2J\x1b]0;x\x07", 700), ("NUL\x00CR\rDEL\x7f", 600), ("A&amp;B", 500)]
# The names as every export shows them: proper-cased, control codes as the PC's pictures.
HOSTILE_SHOWN = ["<Script>Alert(1)</Script>", 'Tom & "Jerry" \'O\'', "Esc\u2190[2J\u2190]0;X\u2022",
                 "Nul Cr\u266aDel\u2302", "A&Amp;B"]


class Exports(DoorTest):
    def setUp(self):
        self.game = GameDirectory(score_file=score_file(HOSTILE))
        board = os.path.join(self.game.path, "boards", "ABC")
        os.makedirs(board)
        with open(os.path.join(board, "wexlan.usr"), "wb") as f:
            f.write(score_file([("BOARD BEST", 950), ("BOARD TWO", 10)]))

    def tearDown(self):
        self.game.cleanup()

    def export(self, *args):
        done = scores_tool(self.game.path, "export", *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def test_json_holds_to_its_schema_and_gives_names_back_as_data(self):
        with open(SCHEMA) as f:
            schema = json.load(f)
        one = json.loads(self.export("--format=json"))
        every = json.loads(self.export("--format=json", "--all-boards"))
        board = json.loads(self.export("--format=json", "--board=abc"))
        for document in (one, every, board):
            self.assertEqual(schema_errors(document, schema, schema), [])
        self.assertEqual([p["name"] for p in one["top_ten"]], HOSTILE_SHOWN)
        self.assertEqual(board["board"], "ABC")
        self.assertEqual([(p["board"], p["name"]) for p in every["top_ten"][:2]],
                         [("ABC", "Board Best"), ("", HOSTILE_SHOWN[0])])
        self.assertEqual([b["board"] for b in every["boards"]], ["", "ABC"])
        broken = dict(one, top_ten=[{"place": 0, "name": 5}], extra=True)
        self.assertEqual(len(schema_errors(broken, schema, schema)), 4, "the check can fail")

    def test_html_is_a_self_contained_accessible_page_with_names_as_text(self):
        output = os.path.join(self.game.path, "web", "scores.html")
        os.makedirs(os.path.dirname(output))
        self.export("--format=html", "--all-boards", "--output=" + output)
        with open(output, encoding="utf-8") as f:
            page = PageReading()
            page.feed(f.read())
        self.assertIn(("html", "lang", "en"), page.attributes)
        self.assertEqual(page.texts["title"], ["Vistrels Top Ten Scores"])
        self.assertEqual(page.tags.count("table"), 3, "the own board, ABC, all together")
        self.assertEqual(page.tags.count("caption"), 3)
        self.assertTrue(all(caption.strip() for caption in page.texts["caption"]))
        scopes = [value for tag, name, value in page.attributes if tag == "th" and name == "scope"]
        self.assertEqual(scopes.count("col"), 3 + 3 + 4)
        self.assertEqual(scopes.count("row"), 5 + 2 + 7)
        for tag in ("script", "link", "img", "iframe", "object", "embed", "base"):
            self.assertNotIn(tag, page.tags)
        self.assertEqual([a for a in page.attributes if a[1] in ("src", "href") or
                          a[1].startswith("on")], [])
        cells = page.texts["td"]
        for name in HOSTILE_SHOWN:
            self.assertIn(name, cells, "a name is text, never markup")

    def test_ansi_is_the_doors_colour_bulletin_and_its_top_ten_screen(self):
        others = [("ANN LEE", 900), ("BO RAY", 700), ("CY TWO", 500), ("DEE", 40)]
        game = GameDirectory(score_file=score_file(others))
        try:
            with open(game.file("Wexlan.BUL"), "wb") as f:
                f.write(b"Wexlan.BLT\r\n" + b"".join(
                    b"%d,%s\r\n" % (s, proper_name(n).encode()) for n, s in others) +
                        b"0,NO NAME\r\n" * 6)
            with CallerSession(game) as call:
                call.wait_for(q.MENU_PROMPT.decode())
                call.send(q.WIN_KEYS)
                call.wait_for(q.MAIN_MENU.decode(), row=20)
                call.send("Q\r")
                call.wait_for("Would you like to see the Top Ten List?")
                call.send("y")
                call.wait_for("Vistrels Top Ten Scores", row=1)
                call.wait_for("Press (ENTER) to Continue")
                door = [[call.cell(r, c) for c in range(1, 81)] for r in range(1, 15)]
                call.send("\r")
                self.assertEqual(call.wait_exit(), 0)
            done = scores_tool(game.path, "export", "--format=ansi")
            self.assertEqual(done.returncode, 0, done.stderr)
            exported = done.stdout
            with open(game.file("WexlanG.BLT"), "rb") as f:
                bulletin = f.read()
            date_line = re.compile(rb"Last updated on [0-9-]+ at [0-9:]+")
            self.assertEqual(date_line.sub(b"", exported), date_line.sub(b"", bulletin))

            # The colour bulletin has its own columns (scores in 61-70, not 57-66):
            # row by row the same words in the same colours as the door's screen.
            screen = pyte.Screen(80, 25)
            pyte.Stream(screen).feed(exported.decode("cp437"))
            for row in range(14):
                ours = [screen.buffer[row][c] for c in range(80)]
                words = "".join(cell.data for cell in ours).split()
                door_words = "".join(cell.data for cell in door[row]).split()
                if row in (2, 13):  # the rules: the bulletin's double line, the screen's "="
                    self.assertEqual((words, door_words), (["\u2550" * 79], ["=" * 79]))
                else:
                    self.assertEqual(words[:5], door_words[:5], "row %d" % (row + 1))
                    self.assertEqual(len(words), len(door_words), "row %d" % (row + 1))

                def colours(cells):
                    return {(cell.fg, cell.bold) for cell in cells if cell.data != " "}
                self.assertEqual(colours(ours), colours(door[row]), "row %d" % (row + 1))
                self.assertEqual(len(colours(ours)), 1)
            self.assertIn(" 4. John Smith", screen.display[6])
            self.assertIn("Ann Lee", "".join(c.data for c in door[3]))
        finally:
            game.cleanup()


class Commands(unittest.TestCase):
    def setUp(self):
        self.game = GameDirectory(score_file=score_file([("ANN LEE", 900), ("BO", 5)]))
        self.board = os.path.join(self.game.path, "boards", "ABC")
        os.makedirs(self.board)
        with open(os.path.join(self.board, "wexlan.usr"), "wb") as f:
            f.write(score_file([("CY", 70)]))

    def tearDown(self):
        self.game.cleanup()

    def test_a_reset_of_all_boards_ends_each_boards_season_in_its_own_space(self):
        done = scores_tool(self.game.path, "--all-boards", "reset", "--archive")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(b"board ABC: season 1 ", done.stdout)
        for space, best in ((self.game.path, ["Ann Lee", "Bo"]), (self.board, ["Cy"])):
            with open(os.path.join(space, "halloffame.json")) as f:
                hall = json.load(f)
            self.assertEqual([p["name"] for p in hall["seasons"][0]["top_ten"]], best)
            self.assertEqual(os.path.getsize(os.path.join(space, "wexlan.usr")), 0)
            self.assertTrue(os.path.exists(os.path.join(space, "wexlan.usr.season1")))
        shown = json.loads(scores_tool(self.game.path, "--all-boards", "hall", "--json").stdout)
        self.assertEqual([(b["board"], len(b["seasons"])) for b in shown["boards"]],
                         [("", 1), ("ABC", 1)])
        listed = scores_tool(self.game.path, "--board=abc", "list").stdout
        self.assertEqual(listed, b"", "the new season is empty")

    def test_each_failure_has_its_exit_status(self):
        with open(os.path.join(self.board, "halloffame.json"), "w") as f:
            f.write("{damaged")
        cases = [
            (["lst"], 2, "unknown command"),
            (["top", "0"], 2, "from 1"),
            (["reset"], 2, "needs --archive"),
            (["--game-dir=/no/such/dir", "list"], 4, "no game directory"),
            (["--board=XYZ", "list"], 4, "no board space boards/XYZ"),
            (["--board=ABC", "reset", "--archive"], 4, "cannot be read as a hall of fame"),
            (["export", "--format=json", "--output=/no/such/dir/x.json"], 6, "could not write"),
        ]
        for args, status, said in cases:
            done = subprocess.run([SCORES, *args], capture_output=True, cwd=self.game.path,
                                  timeout=EXIT_WAIT)
            self.assertEqual(done.returncode, status, args)
            self.assertIn(said, done.stderr.decode(), args)
        self.assertEqual(os.path.getsize(os.path.join(self.board, "wexlan.usr")), 29,
                         "a refused reset changes nothing")


class ExportAfterQuit(DoorTest):
    def quit_with(self, path, export, board=None):
        env = {"VISTRELS_EXPORT": export}
        if board:
            env["VISTRELS_BOARD"] = board
        with q.QuickCall(path, env=env) as call:
            q.win_and_reach_quit(call)
            call.send(q.QUIT_KEYS)
            self.assertEqual(call.wait_exit(), 0, call.report())
            return bytes(call.received)

    def test_each_quit_writes_the_page_and_a_failed_export_changes_nothing_of_the_call(self):
        path = q.make_game_dir(score_file=score_file([("ANN LEE", 900)]))
        try:
            self.quit_with(path, "scores.json")
            with open(os.path.join(path, "scores.json")) as f:
                document = json.load(f)
            with open(SCHEMA) as f:
                schema = json.load(f)
            self.assertEqual(schema_errors(document, schema, schema), [])
            self.assertEqual([(p["name"], p["points"]) for p in document["top_ten"]],
                             [("Ann Lee", 900), ("John Smith", WIN)])
            self.quit_with(path, "scores.HTML")
            with open(os.path.join(path, "scores.HTML"), encoding="utf-8") as f:
                self.assertIn("<td>John Smith</td><td class=\"points\">%d</td>" % (2 * WIN),
                              f.read())
            self.assertFalse(os.path.exists(os.path.join(path, "TREVANE.ERR")))

            received = self.quit_with(path, "no/such/directory/scores.html")
            with open(os.path.join(path, "TREVANE.ERR"), encoding="cp437") as f:
                log = f.read()
            self.assertIn("the scores export after the quit was not written", log)
            self.assertIn("no/such/directory/scores.html", log)
            self.assertEqual(q.scores_of(q.read_files(path)["wexlan.usr"])["JOHN SMITH"], 3 * WIN)
            self.assertIn(b"Thank you for using \x1b[31mVistrels", received)
            self.assertEqual(q.temporaries(path), [])
        finally:
            shutil.rmtree(path, ignore_errors=True)

    def test_a_door_that_hosts_boards_exports_every_boards_top_ten_at_each_quit(self):
        path = q.make_game_dir(score_file=score_file([("ANN LEE", 900)]))
        try:
            self.quit_with(path, "scores.json", board="ABC")
            with open(os.path.join(path, "scores.json")) as f:
                document = json.load(f)
            with open(SCHEMA) as f:
                schema = json.load(f)
            self.assertEqual(schema_errors(document, schema, schema), [])
            self.assertEqual([(p["board"], p["name"], p["points"]) for p in document["top_ten"]],
                             [("", "Ann Lee", 900), ("ABC", "John Smith", WIN)])
            self.assertEqual([b["board"] for b in document["boards"]], ["", "ABC"])
        finally:
            shutil.rmtree(path, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
