"""The sysop's side of a call on tmux: a pane as the sysop's screen and
keyboard of a remote call, a LOCAL call at the console, and the F10 chat
that the sysop-terminal and monitor tests both hold."""
from diagnosis import remember
from game_files import VISTRELS, file_text, read_or
from tmux_session import Tmux
from waits import EXIT_WAIT, wait_until


class SysopTerminal(Tmux):
    """A tmux pane as the sysop's screen and keyboard of a remote call, held
    open by a sleep; env is what the door needs to use it."""

    def __init__(self, game, width=80, height=25):
        super().__init__(width, height)
        self.start("sleep 100000", cwd=game.path)
        self.env = {"VISTRELS_SYSOP_TTY": self.pane_tty(), "TERM": "screen-256color",
                    "SHELL": "/bin/sh"}


class LocalCall:
    """A LOCAL call: the door in a tmux pane as the sysop's console. A wrapper
    records its pid and exit status (128 + N after signal N), then keeps the
    pane as the door left it (tmux clears a dead pane)."""

    def __init__(self, game, env=None):
        self.game, self.failed, self.diagnosis = game, False, None
        with open(game.file("run.sh"), "w") as f:
            f.write("%s door.cfg LOCAL 2> stderr.txt & echo $! > pid; wait $!; "
                    "echo $? > status; sleep 100000\n" % VISTRELS)
        self.tmux = Tmux()
        self.tmux.start("bash run.sh", cwd=game.path,
                        env={"TERM": "screen-256color", **(env or {})})
        remember(self)

    def pid(self):
        return int(wait_until(lambda: file_text(self.game.file("pid")),
                              "found the door's pid"))

    def wait_exit(self, timeout=EXIT_WAIT):
        """The door's exit status, once it has ended."""
        try:
            return int(wait_until(lambda: file_text(self.game.file("status")),
                                  "saw the door end", timeout))
        except AssertionError as failure:
            self.failed = True
            raise AssertionError("%s\n%s" % (failure, self.report()))

    def report(self):
        if self.diagnosis is not None:
            return self.diagnosis
        return "\n".join([
            "---- %s door.cfg LOCAL in %s" % (VISTRELS, self.game.path),
            "the sysop's console (tmux):\n" + self.tmux.shown(),
            "TREVANE.ERR:\n" + read_or(self.game.file("TREVANE.ERR"), "(none)"),
            "stderr:\n" + read_or(self.game.file("stderr.txt"), "(none)"),
            "exit status: " + read_or(self.game.file("status"), "still running")])

    def close(self):
        if self.diagnosis is None:
            self.diagnosis = self.report()
        self.tmux.kill()


def chat(call, pane, check=lambda: None):
    """The sysop's F10 chat with the caller, pane being the sysop's screen: a
    line each way, seen on both screens; check() runs before the sysop's
    Escape ends it, which both screens then tell."""
    pane.keys("F10")
    call.wait_for("Sysop CHAT active at", row=1)
    pane.wait_for("Sysop CHAT active at")
    call.send("hello sysop\r")
    call.wait_for("hello sysop")
    pane.wait_for("hello sysop")
    pane.text("hi caller")
    pane.keys("Enter")
    call.wait_for("hi caller")
    pane.wait_for("hi caller")
    check()
    pane.keys("Escape")
    call.wait_for("Sysop CHAT ended at")
    pane.wait_for("Sysop CHAT ended at")
