"""The caller's key echo latency with no web watcher and with 200 web watchers
of vistrels-web on the call (each reading its WebSocket), and the web view's
CPU and memory meanwhile. Run after a build: /usr/bin/python3 bench/web_watchers.py"""
import multiprocessing
import os
import select
import selectors
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tests/e2e"))
sys.path.insert(0, os.path.dirname(__file__))
from idle_cpu import cpu_seconds  # noqa: E402
from monitor_echo import CLUES, KEYS, report  # noqa: E402
from session import CallerSession, GameDirectory  # noqa: E402
from web_view import WebSocketClient, WebView  # noqa: E402

WATCHERS = 200


def echo_round_trip(call, byte):
    """Seconds from sending one byte to the door's first answer to it."""
    start = time.perf_counter()
    os.write(call.master, byte)
    if not select.select([call.master], [], [], 5.0)[0]:
        raise RuntimeError("no echo for %r" % byte)
    elapsed = time.perf_counter() - start
    time.sleep(0.002)  # the rest of the answer, read before the next key
    os.read(call.master, 65536)
    return elapsed


def echo_latencies(call):
    """Type a letter and rub it out, KEYS times, at the guess prompt."""
    times = []
    for _ in range(KEYS // 2):
        times.append(echo_round_trip(call, b"A"))
        times.append(echo_round_trip(call, b"\b"))
    return times


def watch(port, ready, stop, count):
    """In a process of its own (so that it takes nothing from the caller's
    measurement but the CPU it uses): WATCHERS WebSockets read as a browser
    reads them, until told to stop; the messages received are counted."""
    clients = [WebSocketClient(port, "live?node=1") for _ in range(WATCHERS)]
    selector = selectors.DefaultSelector()
    for client in clients:
        selector.register(client.socket, selectors.EVENT_READ, client)
    ready.set()
    while not stop.is_set():
        for key, _ in selector.select(0.2):
            messages = key.data.take()
            if messages is None:
                selector.unregister(key.fileobj)
            else:
                count.value += len(messages)
    for client in clients:
        client.close()


def main():
    game = GameDirectory(CLUES)
    call = CallerSession(game)
    web = None
    try:
        call.wait_for("Your Choice? >", row=20)
        call.send("P\r")
        call.wait_for("[C]lue [G]uess", row=20)
        call.send("G\r")
        call.wait_for("Your Guess? >", row=15)
        call.pump(0.5)
        report("no web watcher (reference)", echo_latencies(call))

        web = WebView(game)
        ready, stop = multiprocessing.Event(), multiprocessing.Event()
        count = multiprocessing.Value("l", 0)
        watchers = multiprocessing.Process(target=watch, args=(web.port, ready, stop, count))
        watchers.start()
        ready.wait(60)
        call.pump(1.0)
        cpu_before = cpu_seconds(web.process.pid)
        times = echo_latencies(call)
        cpu = cpu_seconds(web.process.pid) - cpu_before
        report("%d web watchers" % WATCHERS, times)
        rss = web.rss_kib()
        stop.set()
        watchers.join()
        print("vistrels-web: %.2f s of CPU for %d keys, %d messages to the watchers, RSS %d KiB"
              % (cpu, len(times), count.value, rss))
    finally:
        if web:
            web.close()
        call.close()
        game.cleanup()


if __name__ == "__main__":
    main()
