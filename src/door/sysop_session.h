// What the sysop does with the caller: chat, a shell, the local display
// switched off (F9) and the screen restored after.
#pragma once
#include "display/screen_helpers.h"
#include "door/door.h"

namespace vistrels {

/// F10: a chat between sysop and caller inside the waiting input.
void SysopChat(Door& door);

/// F5: the sysop's shell on the sysop terminal; the caller waits.
void SysopShell(Door& door);

/// F9: the local display off, or back on with a fresh status line.
void ToggleLocalDisplay(Door& door);

/// Redraws rows 1-23 of a saved screen on both screens.
void RestoreScreen(Door& door, const SavedScreen& saved);

}  // namespace vistrels
