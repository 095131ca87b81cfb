// What the game keeps for a whole door run: the puzzle, the guesses, the
// points and the options.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/clue_file.h"
#include "game/score_file.h"

namespace vistrels {

/// Guesses a puzzle starts with; one more is allowed at 0 (four in all).
inline constexpr int16_t kGuessAllowance = 3;

/// What the game keeps for the whole door run.
struct GameState {
  /// The answer shown after a puzzle is lost (the option line begins with "Y").
  bool show_answer = false;
  int16_t guesses_left = kGuessAllowance;
  /// The caller's score: stored score plus every point won in this run.
  int32_t running_total = 0;
  /// The caller's score record, known once the start-up lookup is done. Its
  /// score is what the play screen shows.
  std::optional<ScoreRecord> record;
  /// The score the score file holds for the caller at this moment.
  int32_t stored_score = 0;

  Puzzle puzzle;  // upper-cased
  std::string pattern;
  int16_t clue_count = 0;
};

}  // namespace vistrels
