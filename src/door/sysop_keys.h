#pragma once
#include "display/door_state.h"

namespace vistrels {

/// What the sysop-key step asks of the waiting input.
enum class SysopKeyResult { kNone, kEndInputWithEscape };

/// Acts on one local key (its key code) during a DoorInput.
SysopKeyResult HandleSysopKey(Door& door, int key_code);

}  // namespace vistrels
