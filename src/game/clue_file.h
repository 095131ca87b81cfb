// data.inf, the clue database the game plays from: its 155-byte records and
// the draw of one puzzle, read at its offset.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/door.h"

namespace vistrels {

/// The clue file the game plays from.
inline constexpr std::string_view kClueFileName = "data.inf";
/// Layout of one clue record: a 30-byte answer, then five 25-byte clues,
/// blank-padded PC-character-set text.
inline constexpr size_t kClueRecordSize = 155;
inline constexpr size_t kAnswerWidth = 30;
inline constexpr size_t kClueWidth = 25;
inline constexpr size_t kCluesPerPuzzle = 5;

/// One name to guess and its clues, first clue first.
struct Puzzle {
  std::string answer;
  std::array<std::string, kCluesPerPuzzle> clues;
  bool operator==(const Puzzle&) const = default;
};

/// The fields of one 155-byte record with their trailing blanks removed,
/// in the case they are stored in.
Puzzle ParseClueRecord(std::string_view record);

/// The 155-byte record: each field cut or blank-padded to its width.
std::string FormatClueRecord(const Puzzle& puzzle);

/// Every whole record of a clue file's bytes; a trailing partial one is ignored.
std::vector<Puzzle> ParseClueFile(std::string_view bytes);

/// The puzzle as play shows it: every field upper-cased (accented letters too).
Puzzle UpperCased(const Puzzle& puzzle);

/// Which of count records (0-based) a draw at this time of day (seconds
/// since midnight with fraction) picks; uniform over the records.
size_t PickRecord(double time_of_day, size_t count);

/// Throws RuntimeError (53, or 76 for a missing directory) when data.inf is
/// not there: checked at start-up, before a caller is let in.
void CheckClueFile();

/// Draws a puzzle from data.inf, seeded by the door's clock, upper-cased.
/// nullopt when the file holds no whole record. Throws RuntimeError (53 when
/// the file is missing).
std::optional<Puzzle> DrawPuzzle(Door& door);

}  // namespace vistrels
