"""How long the end-to-end tests wait, and a poll until something holds: the
deadlines are generous, as a loaded machine is slow, not wrong."""
import time

WAIT = 30.0  # seconds for a screen, a file or a note to show
EXIT_WAIT = 60.0  # seconds for a program to end


def wait_until(condition, what, timeout=WAIT, step=0.05):
    """Polls condition until it is true; returns its value or fails naming what."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("never %s within %g seconds" % (what, timeout))
        time.sleep(step)
