// The door's controls of the call: what ends it, what opens a local
// terminal, how long the ANSI probe waits.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/sysop_terminal.h"

namespace vistrels {

/// How the door runs the call on its platform.
struct CallControl {
  /// Seconds DetectAnsi waits for the terminal's reply.
  double ansi_reply_wait = 2.0;
  /// Opens the terminal the door was started from, for a call that turns out
  /// local with no sysop terminal named; nullptr when there is none.
  std::function<SysopTerminal*()> open_local_terminal;
  /// True once the process has been told to end the call (the BBS's hang-up
  /// or termination signal), in a local call too; unset: never.
  std::function<bool()> end_signalled;
};

}  // namespace vistrels
