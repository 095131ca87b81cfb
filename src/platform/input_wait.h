// The interface of the door's one blocking wait on line, keyboard and
// monitors, so that the input loop never spins.
#pragma once

namespace vistrels {

/// Blocks until the caller's line or the sysop's keyboard has input, or the
/// time is up. Never spins.
class InputWait {
 public:
  virtual ~InputWait() = default;
  virtual void WaitForInput(double max_seconds) = 0;
};

}  // namespace vistrels
