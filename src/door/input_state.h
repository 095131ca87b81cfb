// The input side of a door run: what DoorInput keeps from one input to the
// next.
#pragma once
#include <cstdint>
#include <string>

#include "line/caller_keys.h"

namespace vistrels {

/// The state of DoorInput that outlives one call. The last key's time is
/// kept in the output's CallNote, where the monitors read it too.
struct InputState {
  std::string text;         // the input text
  bool no_newline = false;  // the next input ends without a new line
  int16_t keyboard_timeout = 0;
  /// The caller's bytes as keys; a sequence split between two inputs is
  /// still read as one key.
  CallerKeyDecoder caller_keys;
};

}  // namespace vistrels
