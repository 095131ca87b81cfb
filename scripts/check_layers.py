#!/usr/bin/python3
"""Checks the shape of the sources: the include graph of src/ and tools/.

Usage: check_layers.py [TOP]  (TOP is the project directory; default: this script's parent's)

Three rules, each failure printed with the includes that make it:
  1. No include cycle inside an area. An area is a directory of src/ (terminal,
     platform, ...), the main files in src/ itself, or tools/. The graph has one
     node per name: x.h and x.cpp are one node, so x.cpp including y.h and y.h
     including x.h is a cycle. Only #include "..." between files of one area count.
  2. Arrows point down only: an area includes no area above it or beside it, in
     the order terminal < platform < files < monitor < line < dropfiles
     < settings < bulletin < display < door < game < (main, tools). terminal/, the pure
     screen code, is at the bottom: it includes no other area, the line least
     of all. bulletin/ stands below display/, so it never draws. The programs'
     main files, the wiring beside them and the tools sit on top.
  3. OS and system library headers only in the areas that hold the OS code
     (platform/, files/, monitor/, line/, and web/, the web view's own folder,
     for libwebsockets): there, and only there, an #include
     <...> may name a header with ".h" or a "/" in it (the C++ library's own
     headers have neither) or <csignal>. The clue tool's iconv and libcsv
     headers and the league tool's libcrypto are the known exceptions, listed below.
Exit status 0 when all holds, 1 otherwise.
"""
import os
import re
import sys

LAYERS = ["terminal", "platform", "files", "monitor", "line", "dropfiles", "settings", "bulletin",
          "display", "door", "game"]
OS_AREAS = {"platform", "files", "monitor", "line", "web"}
OS_HEADERS_OF_THE_CXX_LIBRARY = {"csignal"}
ALLOWED_SYSTEM_HEADERS = {("tools/clue_source.cpp", "iconv.h"), ("tools/csv_rows.cpp", "csv.h"),
                          ("tools/scores/season_dates.cpp", "fcntl.h"),
                          ("tools/scores/season_dates.cpp", "sys/stat.h"),
                          ("tools/league/sha256.cpp", "openssl/evp.h"),
                          ("tools/league/session_password.cpp", "openssl/rand.h")}
# JSON is read and written with nlohmann-json: the scores export (which the door
# runs after a quit too), the hall of fame and the scores tool.
ALLOWED_SYSTEM_HEADERS |= {(path, "nlohmann/json.hpp") for path in (
    "src/game/score_export.cpp", "src/bulletin/hall_of_fame.cpp",
    "tools/scores/score_listing.cpp")}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def area_of(path):
    """The area of a file given relative to the top ("src/door/x.cpp" is door)."""
    parts = path.split("/")
    if parts[0] == "tools":
        return "tools"
    return parts[1] if len(parts) > 2 else "main"


def rank_of(area):
    return LAYERS.index(area) if area in LAYERS else len(LAYERS)  # main and tools on top


def node_of(path):
    return os.path.splitext(path)[0]


def source_files(top):
    for root in ("src", "tools"):
        for directory, directories, names in os.walk(os.path.join(top, root)):
            directories.sort()
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(directory, name), top)


def includes_of(top, path):
    """(line number, '<' or '"', name) of each #include of the file."""
    with open(os.path.join(top, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def resolve(top, path, name):
    """The file a quoted include names, as the build finds it: beside the
    including file, then under src/, then tools/; None when it is not ours."""
    for base in (os.path.dirname(path), "src", "tools"):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(top, candidate)):
            return candidate
    return None


def find_cycle(edges):
    """One cycle of the graph as a list of (from, to, include) steps, or None."""
    state = {}  # node -> "open" while on the path, "done" after

    def visit(node, path):
        state[node] = "open"
        for target, step in sorted(edges.get(node, {}).items()):
            if state.get(target) == "open":
                start = next(i for i, s in enumerate(path + [step]) if s[0] == target)
                return (path + [step])[start:]
            if target not in state:
                found = visit(target, path + [step])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def os_header_failure(path, name, where):
    system = ".h" in name or "/" in name or name in OS_HEADERS_OF_THE_CXX_LIBRARY
    if system and area_of(path) not in OS_AREAS and (path, name) not in ALLOWED_SYSTEM_HEADERS:
        return f"OS header outside the OS areas: {where}"
    return None


def quoted_include_failure(top, path, name, where, edges):
    """An upward include's failure; an include inside the area goes into edges
    (area -> node -> target node -> (node, target node, where))."""
    target = resolve(top, path, name)
    if target is None:
        return None
    area, target_area = area_of(path), area_of(target)
    if target_area != area:
        if rank_of(target_area) >= rank_of(area):
            return f"upward include ({area} may not include {target_area}): {where}"
        return None
    if node_of(target) != node_of(path):
        steps = edges.setdefault(area, {}).setdefault(node_of(path), {})
        steps.setdefault(node_of(target), (node_of(path), node_of(target), where))
    return None


def cycle_failures(edges):
    failures = []
    for area in sorted(edges):
        # Each cycle is reported, then broken at its last step so the next shows.
        while cycle := find_cycle(edges[area]):
            chain = "\n    ".join(step[2] for step in cycle)
            failures.append(f"include cycle in {area}/:\n    {chain}")
            del edges[area][cycle[-1][0]][cycle[-1][1]]
    return failures


def check(top):
    """The failures, as lines of text."""
    failures, edges = [], {}
    for path in source_files(top):
        for number, kind, name in includes_of(top, path):
            where = f"{path}:{number} includes {kind}{name}{'>' if kind == '<' else kind}"
            if kind == "<":
                failure = os_header_failure(path, name, where)
            else:
                failure = quoted_include_failure(top, path, name, where, edges)
            if failure:
                failures.append(failure)
    return failures + cycle_failures(edges)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(here)
    failures = check(top)
    for failure in failures:
        print(failure)
    if not failures:
        print("layers: no include cycle, no upward include, no OS header outside the OS areas")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
