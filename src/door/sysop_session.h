// What the sysop does with the caller: the start and end of a chat, a
// shell, the local display switched off (F9) and the screen restored after.
// The waiting input runs these and reads the chat's lines and the pauses.
#pragma once
#include <string>

#include "display/screen_helpers.h"
#include "door/door.h"

namespace vistrels {

/// What an interrupted input had: the screen, where it stood, what was typed.
struct InterruptedInput {
  SavedScreen screen;
  int16_t row, column;
  std::string text;
};

/// A chat under way: what it interrupted and what its end puts back.
struct SysopChat {
  InterruptedInput interrupted;
  bool display_before;
  int start_minute;
};

/// F10: the screen cleared and the chat announced; the input then holds the
/// chat and takes its lines from row 3.
SysopChat BeginSysopChat(Door& door);

/// The sysop's ESC: the chat's end announced, its minutes given back, the
/// local display as it was. The input then pauses and resumes.
void EndSysopChat(Door& door, const SysopChat& chat);

/// F5: the caller told, the sysop's shell run on the sysop terminal, the
/// caller welcomed back. The input then pauses and resumes.
InterruptedInput SysopShell(Door& door);

/// After the pause that ends a chat or shell: the screen, the position and
/// the text of the interrupted input given back.
void ResumeInput(Door& door, const InterruptedInput& interrupted);

/// F9: the local display off, or back on with a fresh status line.
void ToggleLocalDisplay(Door& door);

/// Redraws rows 1-23 of a saved screen on both screens.
void RestoreScreen(Door& door, const SavedScreen& saved);

}  // namespace vistrels
