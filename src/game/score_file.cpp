#include "game/score_file.h"

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "platform/text.h"

namespace vistrels {
namespace {

std::vector<ScoreRecord> LoadRecords() {
  return ParseScoreFile(ReadFileBytes(kScoreFileName).value_or(""));
}

void SaveRecords(const std::vector<ScoreRecord>& records) {
  std::string bytes;
  for (const ScoreRecord& record : records) bytes += FormatScoreRecord(record);
  RewriteFile(kScoreFileName, bytes);
}

std::vector<ScoreRecord>::iterator FindByName(std::vector<ScoreRecord>& records,
                                              std::string_view user_name) {
  return std::find_if(records.begin(), records.end(),
                      [&](const ScoreRecord& record) { return BelongsTo(record, user_name); });
}

}  // namespace

std::string ScoreNameField(std::string_view user_name) {
  std::string field = TrimTrailing(user_name).substr(0, kScoreNameWidth);
  field.resize(kScoreNameWidth, ' ');
  return field;
}

bool BelongsTo(const ScoreRecord& record, std::string_view user_name) {
  return TrimTrailing(record.name) == TrimTrailing(ScoreNameField(user_name));
}

std::string FormatScoreRecord(const ScoreRecord& record) {
  std::string bytes = ScoreNameField(record.name);
  auto value = static_cast<uint32_t>(record.score);
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  return bytes;
}

ScoreRecord ParseScoreRecord(std::string_view bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[kScoreNameWidth + static_cast<size_t>(i)]);
  return {std::string(bytes.substr(0, kScoreNameWidth)), static_cast<int32_t>(value)};
}

std::vector<ScoreRecord> ParseScoreFile(std::string_view bytes) {
  std::vector<ScoreRecord> records;
  for (size_t at = 0; at + kScoreRecordSize <= bytes.size(); at += kScoreRecordSize)
    records.push_back(ParseScoreRecord(bytes.substr(at, kScoreRecordSize)));
  return records;
}

ScoreRecord FindOrAddCaller(std::string_view user_name) {
  FileLock lock(kScoreFileName);
  std::vector<ScoreRecord> records = LoadRecords();
  auto found = FindByName(records, user_name);
  if (found != records.end()) return *found;
  records.push_back({ScoreNameField(user_name), 0});
  SaveRecords(records);
  return records.back();
}

void StoreScore(const ScoreRecord& record) {
  FileLock lock(kScoreFileName);
  std::vector<ScoreRecord> records = LoadRecords();
  auto found = FindByName(records, record.name);
  if (found != records.end()) {
    found->score = record.score;
  } else {
    records.push_back({ScoreNameField(record.name), record.score});
  }
  SaveRecords(records);
}

}  // namespace vistrels
