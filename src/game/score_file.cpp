// wexlan.usr: records parsed and formatted, the caller found by a scan of the
// file in fixed-size chunks, scores written at their offsets under the lock.
#include "game/score_file.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "files/files.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// Looks callers up by a 25-byte blank-padded name field and changes their scores in place. A
// lookup compares that field with every record until one matches, and the record it returns
// carries its number and the identity of its file. AddPoints uses both to go straight to the
// record later, and scans again only when the place no longer fits. The lock lasts as long as the
// ScoreFile, so finding a record and writing it are one step to other nodes.
constexpr size_t kScanRecords = 4096;  // records read at a time

// Low byte first: 1000 (0x3E8) becomes E8 03 00 00. The unsigned copy lets a negative score shift
// as plain bits, so -1 becomes four FF bytes.
std::string ScoreBytes(int32_t score) {
  auto value = static_cast<uint32_t>(score);
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  return bytes;
}

// Numbers count from 1: record 1 lies at 0, record 3 at 58.
int64_t OffsetOf(int64_t number) { return (number - 1) * static_cast<int64_t>(kScoreRecordSize); }

}  // namespace

std::string ScoreNameField(std::string_view user_name) {
  std::string field = TrimTrailing(user_name).substr(0, kScoreNameWidth);
  field.resize(kScoreNameWidth, ' ');
  return field;
}

// The user name is cut as a stored one is before comparing; trimming both sides lets a record name
// without its padding match too.
bool BelongsTo(const ScoreRecord& record, std::string_view user_name) {
  return TrimTrailing(record.name) == TrimTrailing(ScoreNameField(user_name));
}

std::string FormatScoreRecord(const ScoreRecord& record) {
  return ScoreNameField(record.name) + ScoreBytes(record.score);
}

// Needs at least kScoreRecordSize bytes, since the score bytes are indexed unchecked. Number and
// file stay at their defaults for the caller to fill in.
ScoreRecord ParseScoreRecord(std::string_view bytes) {
  uint32_t value = 0;
  // From the highest byte, at offset 28, down; the uint8_t cast keeps a byte such as E8 from being
  // sign-extended over the others.
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[kScoreNameWidth + static_cast<size_t>(i)]);
  return {std::string(bytes.substr(0, kScoreNameWidth)), static_cast<int32_t>(value)};
}

std::vector<ScoreRecord> ParseScoreFile(std::string_view bytes) {
  std::vector<ScoreRecord> records;
  for (size_t at = 0; at + kScoreRecordSize <= bytes.size(); at += kScoreRecordSize) {
    records.push_back(ParseScoreRecord(bytes.substr(at, kScoreRecordSize)));
    records.back().number = static_cast<int64_t>(records.size());
  }
  return records;
}

int32_t AddClamped(int32_t total, int64_t points) {
  // Summed in 64 bits so the excess is still there to clamp: 2147483000 + 1000 gives 2147483647,
  // not a negative score.
  int64_t sum = static_cast<int64_t>(total) + points;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

ScoreFile::ScoreFile(const GameFiles& files)
    : file_(files.score_file, LockedFile::Access::kRecordWrites) {
  ClearAbandonedTemporaries(files.score_file);
}

// The name fields are compared where they lie in the read buffer: nothing is
// made per record.
std::optional<ScoreRecord> ScoreFile::Find(const std::string& name_field) const {
  int64_t count = file_.Size() / static_cast<int64_t>(kScoreRecordSize);
  std::string chunk(kScanRecords * kScoreRecordSize, '\0');
  for (int64_t first = 0; first < count; first += static_cast<int64_t>(kScanRecords)) {
    size_t wanted = static_cast<size_t>(std::min<int64_t>(count - first, kScanRecords));
    size_t got = file_.ReadAt(first * static_cast<int64_t>(kScoreRecordSize), chunk.data(),
                              wanted * kScoreRecordSize) /
                 kScoreRecordSize;
    for (size_t i = 0; i < got; ++i) {
      const char* record = chunk.data() + i * kScoreRecordSize;
      // Exactly 25 bytes are compared, so name_field must come from ScoreNameField; a shorter
      // string would be read past its end.
      if (std::memcmp(record, name_field.data(), kScoreNameWidth) != 0) continue;
      ScoreRecord found = ParseScoreRecord(std::string_view(record, kScoreRecordSize));
      found.number = first + static_cast<int64_t>(i) + 1;
      found.file = file_.Identity();
      return found;
    }
    // A short read means the file ended early; going on would leave a gap in the scan.
    if (got < wanted) break;
  }
  return std::nullopt;
}

std::optional<int32_t> ScoreFile::StoredScore(std::string_view user_name) const {
  std::optional<ScoreRecord> found = Find(ScoreNameField(user_name));
  if (!found) return std::nullopt;
  return found->score;
}

std::optional<ScoreRecord> ScoreFile::At(int64_t number) const {
  if (number < 1) return std::nullopt;
  std::string bytes = file_.ReadAt(OffsetOf(number), kScoreRecordSize);
  if (bytes.size() < kScoreRecordSize) return std::nullopt;
  ScoreRecord record = ParseScoreRecord(bytes);
  record.number = number;
  record.file = file_.Identity();
  return record;
}

ScoreRecord ScoreFile::Append(const std::string& name_field, int32_t score) {
  // In a file of 60 bytes the division gives 2, so the new record is number 3 at offset 58, over
  // the 2 stray bytes.
  ScoreRecord record{name_field, score, file_.Size() / static_cast<int64_t>(kScoreRecordSize) + 1,
                     file_.Identity()};
  file_.WriteAt(OffsetOf(record.number), FormatScoreRecord(record));
  return record;
}

ScoreRecord ScoreFile::FindOrAdd(std::string_view user_name) {
  std::string field = ScoreNameField(user_name);
  if (std::optional<ScoreRecord> found = Find(field)) return *found;
  return Append(field, 0);
}

int32_t ScoreFile::AddPoints(ScoreRecord& record, int64_t points, int32_t known_total) {
  std::string field = ScoreNameField(record.name);
  bool same_file = record.file == file_.Identity();
  std::optional<ScoreRecord> stored;
  if (same_file) stored = At(record.number);
  // A record with number 0, one past the end, or one whose place now holds another name falls back
  // to the scan.
  if (!stored || stored->name != field) stored = Find(field);
  if (!stored) {
    // In the same file known_total is stored as it stands, without adding points to it.
    record = Append(field, same_file ? known_total : AddClamped(0, points));
    return record.score;
  }
  record = *stored;
  record.score = AddClamped(stored->score, points);
  // Just the four score bytes are written; the name field before them is left untouched.
  file_.WriteAt(OffsetOf(record.number) + static_cast<int64_t>(kScoreNameWidth),
                ScoreBytes(record.score));
  return record.score;
}

ScoreRecord FindOrAddCaller(const GameFiles& files, std::string_view user_name) {
  return ScoreFile(files).FindOrAdd(user_name);
}

}  // namespace vistrels
