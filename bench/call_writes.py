"""write() calls the door makes to the caller over a whole call (the menu, a
puzzle with a clue, a win, the top ten, a quit: bench/whole_call.py), beside
the screens the caller is shown: the door's waits for input that follow
output. Run after a build: /usr/bin/python3 bench/call_writes.py"""
import re

from whole_call import strace_call


def screens_shown(trace_lines):
    """Waits for input (a poll with a timeout on the caller's line) that follow output."""
    screens, wrote = 0, False
    for line in trace_lines:
        if re.search(r"\bwrite\(1, ", line):
            wrote = True
        elif re.search(r"\bpoll\(\[\{fd=0, ", line) and not re.search(r", 0\)\s+=", line) and wrote:
            screens, wrote = screens + 1, False
    return screens + (1 if wrote else 0)  # the goodbye, written as the door ends


def main():
    _, lines = strace_call("write,poll")
    writes = [line for line in lines if re.search(r"\bwrite\(1, ", line)]
    screens = screens_shown(lines)
    print("write() calls for a whole call: %d; screens shown: %d; %.2f writes per screen"
          % (len(writes), screens, len(writes) / screens))


if __name__ == "__main__":
    main()
