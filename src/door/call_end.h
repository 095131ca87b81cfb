// How a call ends, as a value: the reason, and the failure with its error
// number when there is one; ProgramEnd carries it up to the one way out.
#pragma once
#include <optional>
#include <utility>

#include "platform/errors.h"

namespace vistrels {

/// Why the call ends.
enum class EndReason {
  kQuit,             // the caller left the game
  kHangUp,           // the carrier was lost
  kSignal,           // the BBS's hang-up or termination signal
  kTimeUsedUp,       // the caller's time ran out
  kKeyboardTimeOut,  // no key for too long
  kSysopKick,        // the sysop's F8
  kNoFossil,         // the FOSSIL port gave no driver answer
  kFailure,          // a run-time error, shown and logged on the way out
  kRefused,          // start-up stopped after its own screen; the failure is only logged
};

/// The end of a call, handed to the one way out.
struct CallEnd {
  CallEnd(EndReason why, std::optional<Failure> what = std::nullopt)  // NOLINT: a plain value
      : reason(why), failure(std::move(what)) {}
  EndReason reason;
  /// Set for kFailure; for kRefused and kNoFossil, when the end is logged
  /// (a start with no caller's line).
  std::optional<Failure> failure;
};

/// Thrown from deep code to leave it; only the one way out catches it.
struct ProgramEnd {
  CallEnd end;
};

}  // namespace vistrels
