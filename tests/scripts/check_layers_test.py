#!/usr/bin/python3
"""The layering check on small trees of its own: a clean tree passes, and each
kind of fault (a cycle, an upward include, an OS header) is found and shown."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts/check_layers.py")
sys.path.insert(0, os.path.dirname(SCRIPT))
from check_layers import check  # noqa: E402

CLEAN_TREE = {
    "src/platform/errors.h": "#include <string>\n",
    "src/platform/files.h": '#include <sys/stat.h>\n#include "platform/errors.h"\n',
    "src/platform/files.cpp": '#include "platform/files.h"\n#include <unistd.h>\n',
    "src/dropfiles/record.h": '#include "platform/files.h"\n',
    "src/door/door.h": '#include "dropfiles/record.h"\n',
    "src/game/game.h": '#include "door/door.h"\n',
    "src/game/game.cpp": '#include "game/game.h"\n',
    "src/terminal/screen.h": "#include <string>\n",
    "src/monitor/view.h": '#include "platform/files.h"\n#include "terminal/screen.h"\n',
    "src/monitor/view.cpp": '#include "monitor/view.h"\n#include <sys/socket.h>\n',
    "src/line/line.cpp": '#include "monitor/view.h"\n#include <poll.h>\n',
    "src/main.cpp": '#include "game/game.h"\n#include <cstdio>\n',
    "src/monitor_main.cpp": '#include "monitor/view.h"\n',
    "tools/tool.cpp": '#include "tool_part.h"\n#include "door/door.h"\n#include <vector>\n',
    "tools/tool_part.h": "",
    "tools/clue_source.cpp": "#include <iconv.h>\n",
}

# Files added to the clean tree, and the failures expected (in order).
FAULTS = [
    ("a cycle through a header and a source of one name",
     {"src/platform/errors.cpp": '#include "platform/errors.h"\n#include "platform/files.h"\n'},
     ['include cycle in platform/:\n'
      '    src/platform/errors.cpp:2 includes "platform/files.h"\n'
      '    src/platform/files.h:2 includes "platform/errors.h"']),
    ("a cycle of three files beside the tool",
     {"tools/a.h": '#include "b.h"\n', "tools/b.h": "", "tools/b.cpp": '#include "c.h"\n',
      "tools/c.h": '#include "a.h"\n'},
     ['include cycle in tools/:\n'
      '    tools/a.h:1 includes "b.h"\n    tools/b.cpp:1 includes "c.h"\n'
      '    tools/c.h:1 includes "a.h"']),
    ("a lower area including door/",
     {"src/dropfiles/record.cpp": '#include "dropfiles/record.h"\n#include "door/door.h"\n'},
     ['upward include (dropfiles may not include door): '
      'src/dropfiles/record.cpp:2 includes "door/door.h"']),
    ("platform including the monitor, the monitor a main file",
     {"src/platform/clock.h": '#include "monitor/view.h"\n',
      "src/monitor/view.h": '#include "main.h"\n', "src/main.h": ""},
     ['upward include (monitor may not include main): src/monitor/view.h:1 includes "main.h"',
      'upward include (platform may not include monitor): '
      'src/platform/clock.h:1 includes "monitor/view.h"']),
    ("OS headers outside the OS areas",
     {"src/display/screen.cpp": "#include <vector>\n#include <sys/ioctl.h>\n#include <csignal>\n",
      "tools/tool_part.cpp": "#include <unistd.h>\n"},
     ["OS header outside the OS areas: src/display/screen.cpp:2 includes <sys/ioctl.h>",
      "OS header outside the OS areas: src/display/screen.cpp:3 includes <csignal>",
      "OS header outside the OS areas: tools/tool_part.cpp:1 includes <unistd.h>"]),
    ("the pure screen code including an OS header, the line and the platform",
     {"src/terminal/screen.cpp": '#include <unistd.h>\n#include "line/line.h"\n'
                                 '#include "platform/errors.h"\n', "src/line/line.h": ""},
     ["OS header outside the OS areas: src/terminal/screen.cpp:1 includes <unistd.h>",
      'upward include (terminal may not include line): src/terminal/screen.cpp:2 includes "line/line.h"',
      'upward include (terminal may not include platform): '
      'src/terminal/screen.cpp:3 includes "platform/errors.h"']),
]


def make_tree(top, files):
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
        with open(os.path.join(top, path), "w") as out:
            out.write(text)


class CheckLayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as top:
            make_tree(top, CLEAN_TREE)
            self.assertEqual(check(top), [])

    def test_each_fault_is_found_with_its_includes(self):
        for name, added, expected in FAULTS:
            with self.subTest(name), tempfile.TemporaryDirectory() as top:
                make_tree(top, {**CLEAN_TREE, **added})
                self.assertEqual(check(top), expected)

    def test_every_cycle_of_an_area_is_reported_and_the_run_fails(self):
        with tempfile.TemporaryDirectory() as top:
            door = {"src/door/input.cpp": '#include "door/keys.h"\n',
                    "src/door/keys.cpp": '#include "door/input.h"\n#include "door/chat.h"\n',
                    "src/door/chat.cpp": '#include "door/keys.h"\n'}
            headers = {path.replace(".cpp", ".h"): "" for path in door}
            make_tree(top, {**CLEAN_TREE, **door, **headers})
            run = subprocess.run([sys.executable, SCRIPT, top], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stdout.count("include cycle in door/"), 2, run.stdout)


if __name__ == "__main__":
    unittest.main()
