// DoorInput and its helpers: a line or a key from the caller with the
// sysop's keys, time limits and lost carrier watched while waiting.
#pragma once
#include <cstdint>
#include <string>

#include "door/door.h"

namespace vistrels {

/// The arguments of DoorInput, in its order.
struct InputOptions {
  int max_length = 1;   // 0 = no limit
  int32_t timeout = 0;  // seconds; 0 = none
  int echo_fg = 15, echo_bg = 0;
  bool auto_enter = false;  // a full input ends without Enter
  std::string prompt = "";
  int prompt_fg = 15, prompt_bg = 0;
  int prompt_row = 0, prompt_column = 0;
  bool echo = true;
};

/// The game's one-key menu input and its 25-character guess.
InputOptions MenuInput();
InputOptions GuessInput();
/// The input at the continue prompt: any one key, not echoed.
InputOptions AnyKeyInput();

/// What an input gave: the text, or what was typed when its time ran out.
struct InputResult {
  std::string text;
  bool timed_out = false;
};

/// Prompted line input from the caller and the sysop's keyboard, with the
/// watchdogs running on every poll. The sysop's keys act inside it: after
/// F10 it reads the chat's lines until the sysop's ESC, and after a chat or
/// shell it pauses for a key, then goes on with the line it had. The text is
/// left in door.input.text too. An end of the call throws ProgramEnd.
InputResult DoorInput(Door& door, const InputOptions& options);

/// The door's continue prompt on row 23; waits for one key (the pause after a
/// chat or shell is the same prompt inside the input's loop).
void PressEnter(Door& door);

}  // namespace vistrels
