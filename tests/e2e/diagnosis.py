"""What an end-to-end failure prints: every call (CallerSession, LocalCall)
is remembered, and a DoorTest that fails shows the diagnosis of its calls,
their screens, TREVANE.ERR, stderr and exit status."""
import sys
import threading
import unittest

_CALLS = []  # every call so far, each with .failed and .report()
_CALLS_LOCK = threading.Lock()


def remember(call):
    with _CALLS_LOCK:
        _CALLS.append(call)


class DoorTest(unittest.TestCase):
    """A test of calls: when it fails, the diagnosis of its calls is printed
    (those that failed, else the last three)."""

    def run(self, result=None):
        if result is None:
            return super().run(result)
        failures = len(result.failures) + len(result.errors)
        with _CALLS_LOCK:
            first = len(_CALLS)
        super().run(result)
        if len(result.failures) + len(result.errors) > failures:
            with _CALLS_LOCK:
                calls = _CALLS[first:]
            shown = [call for call in calls if call.failed] or calls[-3:]
            for call in shown:
                sys.stderr.write("\n%s\n" % call.report())
        return result
