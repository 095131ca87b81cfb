// wexlan.usr, every caller's accumulated score, shared by all nodes: its
// record layout, the caller's lookup by scanning in place, and score updates
// written at the record's offset under the file's lock; a record found in a
// score file since replaced (a new season) is looked up again in the new one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bulletin/game_files.h"
#include "files/file_lock.h"

namespace vistrels {

/// One record: a 25-byte blank-padded name, then a little-endian 32-bit score.
inline constexpr size_t kScoreRecordSize = 29;
inline constexpr size_t kScoreNameWidth = 25;

/// A caller's accumulated score, and where it stands in the file.
struct ScoreRecord {
  std::string name;  // the 25-byte field
  int32_t score = 0;
  int64_t number = 0;   // record number counted from 1; 0 when not known
  FileIdentity file{};  // the score file it was read from
  /// The same record: name, score and number (the file is where, not what).
  bool operator==(const ScoreRecord& other) const {
    return name == other.name && score == other.score && number == other.number;
  }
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
/// Every whole record, numbered; a trailing partial one is ignored.
std::vector<ScoreRecord> ParseScoreFile(std::string_view bytes);

/// total + points held within the 32-bit range, as every number is.
int32_t AddClamped(int32_t total, int64_t points);

/// The score file opened under its lock for one lookup or one update; other
/// nodes wait until the object goes. Memory does not grow with the file.
class ScoreFile {
 public:
  /// Opens (creating it empty when missing) and locks the set's score file;
  /// clears temporary files a killed door left beside it. Throws RuntimeError.
  explicit ScoreFile(const GameFiles& files);

  /// The caller's record: the first whose name field is the caller's, or a
  /// new one with score 0 written at once after the last whole record (over a
  /// trailing partial one). Throws RuntimeError.
  ScoreRecord FindOrAdd(std::string_view user_name);

  /// Adds the points to the score the file holds for the caller now (so
  /// points another node saved meanwhile stay) and writes it at the record's
  /// offset; a record that is no longer where it was is looked up again, and
  /// one gone from the file is appended with known_total. When the file at
  /// the path is no longer the one the record was read from (a season reset
  /// put a new one in its place), the caller is looked up in the new file
  /// and, when not there, begins in it with this call's points alone: the
  /// earlier ones stay with the file they were won in. Updates the record
  /// and returns the stored score. Throws RuntimeError.
  int32_t AddPoints(ScoreRecord& record, int64_t points, int32_t known_total);

  /// The score stored for the caller, or nullopt when the file has no record
  /// of the name. Throws RuntimeError.
  std::optional<int32_t> StoredScore(std::string_view user_name) const;

 private:
  std::optional<ScoreRecord> Find(const std::string& name_field) const;
  std::optional<ScoreRecord> At(int64_t number) const;
  ScoreRecord Append(const std::string& name_field, int32_t score);

  LockedFile file_;
};

/// The caller's record found or added under the lock (ScoreFile::FindOrAdd).
ScoreRecord FindOrAddCaller(const GameFiles& files, std::string_view user_name);

}  // namespace vistrels
