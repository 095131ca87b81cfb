#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

/// The score file, shared by every node.
inline constexpr std::string_view kScoreFileName = "wexlan.usr";
/// One record: a 25-byte blank-padded name, then a little-endian 32-bit score.
inline constexpr size_t kScoreRecordSize = 29;
inline constexpr size_t kScoreNameWidth = 25;

/// A caller's accumulated score.
struct ScoreRecord {
  std::string name;  // the 25-byte field
  int32_t score = 0;
  bool operator==(const ScoreRecord&) const = default;
};

/// The name field for a user name: trailing blanks removed, cut to 25 bytes,
/// blank-padded.
std::string ScoreNameField(std::string_view user_name);

/// True when the record belongs to this user name. Only the 25 stored
/// characters are compared, so a longer name still finds its record; letter
/// case counts.
bool BelongsTo(const ScoreRecord& record, std::string_view user_name);

std::string FormatScoreRecord(const ScoreRecord& record);
ScoreRecord ParseScoreRecord(std::string_view bytes);
/// Every whole record; a trailing partial one is ignored.
std::vector<ScoreRecord> ParseScoreFile(std::string_view bytes);

/// The caller's record; a caller not yet in the file is added with score 0
/// and written at once. Runs under the score file's lock. Throws RuntimeError.
ScoreRecord FindOrAddCaller(std::string_view user_name);

/// Writes the record where its name is found at this moment, appending it
/// when absent (a trailing partial record is overwritten). Under the lock,
/// through a temporary file renamed into place. Throws RuntimeError.
void StoreScore(const ScoreRecord& record);

}  // namespace vistrels
