"""Hostile caller input over a pty: no crash, no hang, memory flat, the
drop file written back (see hostile_input.py)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from hostile_input import HostileInput, pty_call  # noqa: E402


class HostilePtyCall(HostileInput):
    def test_hostile_input(self):
        self.run_hostile_call(pty_call, [])


if __name__ == "__main__":
    unittest.main()
