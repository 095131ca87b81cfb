// The sysop's keys during a call (F-keys, arrows, Alt+letters): what each
// one does to the call.
#pragma once
#include <string>

#include "door/door.h"

namespace vistrels {

/// What the sysop-key step asks of the waiting input.
enum class SysopKeyResult { kNone, kEndInputWithEscape };

/// First character's code + 256 x the second's (a missing one counts 0).
int KeyCode(const std::string& key);

/// Acts on one local key (its key code) during a DoorInput.
SysopKeyResult HandleSysopKey(Door& door, int key_code);

}  // namespace vistrels
