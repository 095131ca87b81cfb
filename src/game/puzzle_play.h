// One puzzle played: the masked answer, the clues, the guesses and the
// answer shown at the end.
#pragma once
#include <string>
#include <string_view>

#include "door/door.h"
#include "game/game_state.h"

namespace vistrels {

/// The name's pattern: blanks and punctuation other than '"' and '*' shown,
/// every other character (letters, digits, '"', '*', controls, codes above
/// 126) replaced by '*'.
std::string MaskName(std::string_view text);

/// Points for a right guess after this many clues: 100, 80, 60, 40, 20; a
/// guess before any clue earns the most, 100.
int PointsFor(int clue_count);

/// Clears the puzzle rows, draws a new puzzle and shows its pattern. False
/// (after telling the caller) when the clue file holds no puzzle.
bool StartPuzzle(Door& door, GameState& game);

/// Puzzle play: puzzle after puzzle until the caller chooses Quit, or until
/// no puzzle can be drawn; then back to the main menu.
void PlayPuzzles(Door& door, GameState& game);

/// After a lost puzzle: the answer when the option line begins with Y,
/// otherwise the sysop's refusal.
void RevealAnswer(Door& door, const GameState& game);

}  // namespace vistrels
