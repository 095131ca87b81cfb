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
