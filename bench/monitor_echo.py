"""The caller's echo latency with no monitor, with vistrels-monitor watching,
and with that monitor stopped (SIGSTOP) while the caller keeps typing; and
the idle door's CPU with a monitor attached beside none. Run after a build:
/usr/bin/python3 bench/monitor_echo.py"""
import os
import select
import signal
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
sys.path.insert(0, os.path.dirname(__file__))
from idle_cpu import cpu_seconds  # noqa: E402
from session import BINARY_DIR, CallerSession, GameDirectory  # noqa: E402
from tmux_session import Tmux  # noqa: E402

CLUES = ("answer,clue1,clue2,clue3,clue4,clue5\n"
         "NIKOLA TESLA,Born in Smiljan,Worked for Edison once,Alternating current,"
         "Coil named after him,An electric car brand\n")
KEYS = 400
IDLE_SECONDS = 5.0


def echo_round_trip(call, byte, expected):
    """Seconds from sending one byte to seeing its echo."""
    start = time.perf_counter()
    os.write(call.master, byte)
    seen = b""
    while expected not in seen:
        ready, _, _ = select.select([call.master], [], [], 5.0)
        if not ready:
            raise RuntimeError("no echo for %r" % byte)
        seen += os.read(call.master, 65536)
    return time.perf_counter() - start


def echo_latencies(call):
    """Type a letter and rub it out, KEYS times, at the guess prompt."""
    times = []
    for _ in range(KEYS // 2):
        times.append(echo_round_trip(call, b"A", b"A"))
        times.append(echo_round_trip(call, b"\b", b"\b \b"))
    return times


def report(label, times):
    times = sorted(times)
    p95 = times[int(len(times) * 0.95) - 1]
    print("%-38s median %6.3f ms   95%% %6.3f ms   max %6.3f ms" % (
        label, 1000 * statistics.median(times), 1000 * p95, 1000 * times[-1]))


def idle_cpu(call):
    before = cpu_seconds(call.process.pid)
    start = time.time()
    time.sleep(IDLE_SECONDS)
    return 100.0 * (cpu_seconds(call.process.pid) - before) / (time.time() - start)


def main():
    game = GameDirectory(CLUES)
    call = CallerSession(game)
    tmux = Tmux(80, 26)
    try:
        call.wait_for("Your Choice? >", row=20)
        call.send("P\r")
        call.wait_for("[C]lue [G]uess", row=20)
        call.send("G\r")
        call.wait_for("Your Guess? >", row=15)
        call.pump(0.5)
        idle_alone = idle_cpu(call)
        report("no monitor (reference)", echo_latencies(call))

        tmux.start("%s 1" % os.path.join(BINARY_DIR, "vistrels-monitor"), cwd=game.path,
                   env={"TERM": "screen-256color"})
        tmux.wait_for("Ctrl-] detaches")
        idle_watched = idle_cpu(call)
        report("vistrels-monitor watching", echo_latencies(call))

        pid = int(tmux._run("display-message", "-p", "-t", tmux.session,
                            "#{pane_pid}").stdout.strip())
        os.kill(pid, signal.SIGSTOP)
        report("vistrels-monitor stopped (SIGSTOP)", echo_latencies(call))
        os.kill(pid, signal.SIGCONT)
        print("idle door CPU: %.2f%% of a core alone, %.2f%% with a monitor watching" % (
            idle_alone, idle_watched))
    finally:
        tmux.kill()
        call.close()
        game.cleanup()


if __name__ == "__main__":
    main()
