"""Bytes the caller receives over a whole call (bench/whole_call.py), lean
output against the door's own bytes (VISTRELS_LEAN_OUTPUT=off) in the same
run; the caller's last screen must be the same both ways.
Run after a build: /usr/bin/python3 bench/call_bytes.py"""
from whole_call import CLUES, CallerSession, GameDirectory, play


def whole_call(env):
    game = GameDirectory(CLUES)
    call = CallerSession(game, env=env)
    try:
        if play(call) != 0:
            raise RuntimeError("the call did not end well")
        return len(call.received), call.screen_text()
    finally:
        call.close()
        game.cleanup()


def main():
    lean, lean_screen = whole_call({})
    legacy, legacy_screen = whole_call({"VISTRELS_LEAN_OUTPUT": "off"})
    same = "the same last screen" if lean_screen == legacy_screen else "DIFFERENT last screens"
    print("bytes for a whole call: %d lean, %d the door's own bytes: %.2f (%s)"
          % (lean, legacy, lean / legacy, same))


if __name__ == "__main__":
    main()
