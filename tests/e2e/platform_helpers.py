"""Shared pieces of the platform end-to-end tests: finding the drivers and
waiting on the notes they write without hanging."""
import os
import time

from game_files import BINARY_DIR
from waits import WAIT

DRIVERS = os.path.join(BINARY_DIR, "platform_drivers")


def driver(name):
    path = os.path.join(DRIVERS, name)
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"{path} is not built (make {name})")
    return path


def wait_for(predicate, timeout=WAIT, step=0.02):
    """Polls predicate until it is true; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def notes(path):
    return read_text(path).splitlines()


def wait_for_note(path, prefix, timeout=WAIT):
    """The first note starting with prefix, waiting for it up to timeout."""
    found = wait_for(lambda: [n for n in notes(path) if n.startswith(prefix)], timeout)
    if not found:
        raise AssertionError(f"no note {prefix!r} in {notes(path)}")
    return found[0]
