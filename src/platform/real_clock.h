// The machine's clock behind the Clock interface.
#pragma once
#include <ctime>

#include "platform/clock.h"

namespace vistrels {

/// The machine's local clock. Delay sleeps (it never spins) and sleeps on
/// through signals until the time is up. The local time of a second is
/// worked out once: the door asks for the time several times a key.
class RealClock : public Clock {
 public:
  LocalTime Now() const override;
  void Delay(double seconds) override;

 private:
  mutable time_t converted_second_ = -1;
  mutable LocalTime converted_{};
};

}  // namespace vistrels
