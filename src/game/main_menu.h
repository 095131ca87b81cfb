#pragma once
#include "display/door_state.h"
#include "game/game_state.h"

namespace vistrels {

/// The welcome line and the five credit lines.
void ShowTitle(Door& door);

/// The main menu, redrawn on every turn, until the caller quits.
[[noreturn]] void RunMainMenu(Door& door, GameState& game);

/// The quit path: the running total saved, the top ten updated and offered,
/// the call ended through the door kit.
[[noreturn]] void SaveScoreAndExit(Door& door, GameState& game);

/// Writes the running total into the score file; the record's score follows.
void SaveRunningTotal(GameState& game);

}  // namespace vistrels
