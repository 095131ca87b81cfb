// The sysop's keys during a call (F-keys, arrows, Alt+letters): what each
// one changes in the call and what it asks of the waiting input.
#pragma once
#include <string>

#include "door/door.h"

namespace vistrels {

/// What the waiting input carries out after a sysop key.
enum class SysopAction {
  kNone,     // nothing more: the key has made its change, if any
  kChat,     // F10: the input becomes a chat until the sysop's ESC
  kEndChat,  // ESC during a chat
  kShell,    // F5: the sysop's shell, then the input goes on
  kExit,     // F8: the caller goes back to the BBS with the goodbye texts
};

/// First character's code + 256 x the second's (a missing one counts 0).
int KeyCode(const std::string& key);

/// Makes the change a local key (its key code) stands for: time, level,
/// the drop-file switches, the status line, the local display; returns
/// what the waiting input has to do next, which depends on whether it holds
/// a chat.
SysopAction HandleSysopKey(Door& door, int key_code, bool chatting);

}  // namespace vistrels
