// data.inf, the clue database the game plays from: its 155-byte records and
// the draw of one puzzle, read at its offset.
#include "game/clue_file.h"

#include <random>

#include "files/files.h"
#include "platform/errors.h"
#include "platform/rounding.h"
#include "platform/text.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

std::string Field(std::string_view text, size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

}  // namespace

Puzzle ParseClueRecord(std::string_view record) {
  Puzzle puzzle;
  puzzle.answer = TrimTrailing(record.substr(0, kAnswerWidth));
  for (size_t i = 0; i < kCluesPerPuzzle; ++i)
    puzzle.clues[i] = TrimTrailing(record.substr(kAnswerWidth + i * kClueWidth, kClueWidth));
  return puzzle;
}

std::string FormatClueRecord(const Puzzle& puzzle) {
  std::string record = Field(puzzle.answer, kAnswerWidth);
  for (const std::string& clue : puzzle.clues) record += Field(clue, kClueWidth);
  return record;
}

std::vector<Puzzle> ParseClueFile(std::string_view bytes) {
  std::vector<Puzzle> puzzles;
  for (size_t at = 0; at + kClueRecordSize <= bytes.size(); at += kClueRecordSize)
    puzzles.push_back(ParseClueRecord(bytes.substr(at, kClueRecordSize)));
  return puzzles;
}

Puzzle UpperCased(const Puzzle& puzzle) {
  Puzzle upper{UpperCasePc(puzzle.answer), {}};
  for (size_t i = 0; i < kCluesPerPuzzle; ++i) upper.clues[i] = UpperCasePc(puzzle.clues[i]);
  return upper;
}

// Where each failure is reported from, as the error log names it; fixed, so
// that moving code does not change what the log shows.
constexpr int kClueFileMissingAt = 58;
constexpr int kClueRecordShortAt = 68;

size_t PickRecord(double time_of_day, size_t count) {
  // Millisecond resolution: two draws in one second still differ.
  std::mt19937 generator(static_cast<uint32_t>(RoundHalfAwayFromZero(time_of_day * 1000.0)));
  return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}

void CheckClueFile() {
  if (FileExists(kClueFileName)) return;
  RuntimeError missing = MissingFileError(kClueFileName);
  missing.failure.line = kClueFileMissingAt;
  throw missing;
}

// Only the drawn record is read, whatever the size of the file.
std::optional<Puzzle> DrawPuzzle(Door& door) {
  FileReader clues(kClueFileName);
  auto count = static_cast<size_t>(clues.Size() / static_cast<int64_t>(kClueRecordSize));
  if (count == 0) return std::nullopt;
  size_t pick = PickRecord(TimeOfDay(door.clock()), count);
  std::string record = clues.ReadAt(static_cast<int64_t>(pick * kClueRecordSize), kClueRecordSize);
  if (record.size() < kClueRecordSize)
    throw RuntimeError(Failure{.number = ErrorNumber::kInputPastEnd,
                               .line = kClueRecordShortAt,
                               .file = FullPath(kClueFileName),
                               .action = FileAction::kRead});
  return UpperCased(ParseClueRecord(record));
}

}  // namespace vistrels
