// The machine's clock behind the Clock interface.
#pragma once
#include "platform/clock.h"

namespace vistrels {

/// The machine's local clock. Delay sleeps (it never spins) and sleeps on
/// through signals until the time is up.
class RealClock : public Clock {
 public:
  LocalTime Now() const override;
  void Delay(double seconds) override;
};

}  // namespace vistrels
