"""The Debian package the project builds: CPack makes it from the build tree; it holds the
door, the clue tool, the monitor, the web view and its service, the man pages, the guide and
the sample data and nothing else, depends on the run-time libraries and on nothing of the test tools, and lintian finds
nothing to say."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from game_files import BINARY_DIR, SOURCE_DIR  # noqa: E402
from test_install import INSTALLED, installed_files  # noqa: E402

RUN_TIME = ["libc6", "libncursesw6", "libssl3", "libtelnet2", "libtinfo6"]


def test_tool_packages():
    """The packages scripts/deps.sh installs for the tests alone."""
    with open(os.path.join(SOURCE_DIR, "scripts/deps.sh")) as f:
        listed = re.search(r"^test_packages=\(([^)]*)\)", f.read(), re.M)
    return listed.group(1).split()


def field(control, name):
    for line in control.splitlines():
        line = line.strip()
        if line.startswith(name + ":"):
            return line.split(":", 1)[1].strip()
    return ""


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="vistrels-package-")
        subprocess.run(["cpack", "-G", "DEB", "--config",
                        os.path.join(BINARY_DIR, "CPackConfig.cmake"), "-B", cls.scratch],
                       check=True, stdout=subprocess.DEVNULL)
        packages = glob.glob(os.path.join(cls.scratch, "vistrels_*.deb"))
        assert len(packages) == 1, packages
        cls.package = packages[0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_holds_the_door_the_tool_the_man_pages_and_the_sample_data(self):
        root = os.path.join(self.scratch, "root")
        subprocess.run(["dpkg-deb", "-x", self.package, root], check=True)
        self.assertEqual(installed_files(root), INSTALLED)
        shown = subprocess.run([os.path.join(root, "usr/bin/vistrels-clues"), "--help"],
                               capture_output=True, text=True)
        self.assertEqual(shown.returncode, 0)
        self.assertIn("setup DIRECTORY", shown.stdout)

    def test_depends_on_the_run_time_libraries_only(self):
        control = subprocess.run(["dpkg-deb", "-I", self.package], check=True,
                                 capture_output=True, text=True).stdout
        self.assertEqual(field(control, "Package"), "vistrels")
        depends = [d.strip().split()[0] for d in field(control, "Depends").split(",")]
        for library in RUN_TIME:
            self.assertIn(library, depends)
        tools = test_tool_packages()
        self.assertIn("libgtest-dev", tools)
        self.assertFalse(set(depends) & set(tools), depends)
        self.assertFalse([d for d in depends if d.endswith("-dev")], depends)

    def test_lintian_finds_nothing(self):
        found = subprocess.run(["lintian", "--allow-root", self.package],
                               capture_output=True, text=True)
        self.assertEqual(found.stdout, "")
        self.assertEqual(found.returncode, 0, found.stderr)


if __name__ == "__main__":
    unittest.main()
