// The title, the main menu and the way out through it.
#pragma once
#include "door/call_end.h"
#include "door/door.h"
#include "game/game_state.h"

namespace vistrels {

/// The welcome line and the five credit lines.
void ShowTitle(Door& door);

/// The main menu, redrawn on every turn, until the caller quits; returns
/// that end.
CallEnd RunMainMenu(Door& door, GameState& game);

/// The quit path: the running total saved, the top ten updated and offered;
/// returns the caller's quit for the door's way out.
CallEnd SaveScoreAndExit(Door& door, GameState& game);

/// Adds the points won since the last save to the caller's stored score and
/// brings the top ten to the stored total, both under the score file's lock,
/// so that the same caller quitting on two nodes at once keeps both nodes'
/// points and the list never shows an older total than the file. The record's
/// score and the running total follow the stored score. A failure of either
/// throws RuntimeError.
void SaveRunningTotal(Door& door, GameState& game);

}  // namespace vistrels
