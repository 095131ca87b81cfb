// The top-ten list: its data file read (a damaged one set aside), the caller
// merged in and sorted, all three files rewritten under the data file's lock.
#include "bulletin/top_ten.h"

#include <algorithm>
#include <numeric>

#include "bulletin/bulletin_files.h"
#include "bulletin/name_case.h"
#include "display/error_reporter.h"
#include "dropfiles/caller_record.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vistrels {
namespace {

constexpr size_t kPlaces = 10;
constexpr size_t kShortestWholeFile = 10;  // bytes; anything shorter is replaced
constexpr size_t kLongestData = 1 << 16;   // far beyond eleven lines of names
constexpr std::string_view kDamagedSuffix = ".bad";

void SortBestFirst(TopTenList& list) {
  std::array<size_t, kPlaces> order;
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return list.scores[a] > list.scores[b]; });
  TopTenList sorted = list;
  for (size_t i = 0; i < kPlaces; ++i) {
    sorted.scores[i] = list.scores[order[i]];
    sorted.names[i] = list.names[order[i]];
  }
  list = std::move(sorted);
}

// A list that cannot be read is set aside for the sysop and started afresh,
// so that it does not fail every later caller's quit.
void KeepDamagedFile(Door& door, const std::string& data_name, std::string_view bytes) {
  std::string kept = data_name + std::string(kDamagedSuffix);
  RewriteFile(kept, bytes);
  LogNotice(door, data_name + " could not be read; kept as " + kept + ", a new list begun");
}

}  // namespace

std::string TopTenDataName(const Door& door) { return Trim(door.identity.base_name) + ".BUL"; }

TopTenList ParseTopTen(std::string_view bytes) {
  std::vector<std::string> lines = SplitLines(bytes);
  if (lines.size() < kPlaces + 1) throw RuntimeError(62, __LINE__);
  TopTenList list;
  list.bulletin_path = lines[0];
  for (size_t i = 0; i < kPlaces; ++i) {
    const std::string& line = lines[i + 1];
    size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    list.scores[i] = TextToInt32(std::string_view(line).substr(0, comma));
    list.names[i] = line.substr(comma + 1);
  }
  return list;
}

std::string FormatTopTenData(const TopTenList& list) {
  std::string bytes = list.bulletin_path + "\r\n";
  for (size_t i = 0; i < kPlaces; ++i)
    bytes += PrintNumber(list.scores[i]) + "," + list.names[i] + "\r\n";
  return bytes;
}

std::string DefaultTopTenData(std::string_view base_name) {
  std::string bytes = std::string(base_name) + ".BLT\r\n";
  for (size_t i = 0; i < kPlaces; ++i) bytes += "0,NO NAME\r\n";
  return bytes;
}

bool ReadableTopTen(std::string_view bytes) {
  if (bytes.size() > kLongestData) return false;
  std::vector<std::string> lines = SplitLines(bytes);
  if (lines.size() < kPlaces + 1 || Trim(lines[0]).empty()) return false;
  for (size_t i = 0; i <= kPlaces; ++i)
    for (char c : lines[i])
      if (static_cast<unsigned char>(c) < 32 ? c != '\t' : c == '\x7F') return false;
  return true;
}

TopTenList ReadTopTen(Door& door) {
  std::string data_name = TopTenDataName(door);
  // Read no further than a list can reach, whatever the file has grown to.
  std::optional<std::string> bytes;
  if (FileExists(data_name)) bytes = FileReader(data_name).ReadAt(0, kLongestData + 1);
  if (bytes && bytes->size() >= kShortestWholeFile && !ReadableTopTen(*bytes)) {
    KeepDamagedFile(door, data_name, *bytes);
    bytes.reset();
  }
  if (!bytes || bytes->size() < kShortestWholeFile) {
    bytes = DefaultTopTenData(Trim(door.identity.base_name));
    RewriteFile(data_name, *bytes);
  }
  return ParseTopTen(*bytes);
}

void MergeCaller(TopTenList& list, std::string_view user_name, int32_t score) {
  std::string wanted = UpperCasePc(user_name);
  auto place = std::find_if(list.names.begin(), list.names.end(),
                            [&](const std::string& name) { return UpperCasePc(name) == wanted; });
  if (place != list.names.end()) {
    list.scores[static_cast<size_t>(place - list.names.begin())] = score;
  } else if (list.scores[kPlaces - 1] < score) {
    list.scores[kPlaces - 1] = score;
    list.names[kPlaces - 1] = std::string(user_name);
    ProperName(list.names[kPlaces - 1]);
  }
  SortBestFirst(list);
}

void UpdateTopTen(Door& door, int32_t score) {
  try {
    std::string data_name = TopTenDataName(door);
    FileLock lock(data_name);
    TopTenList list = ReadTopTen(door);
    MergeCaller(list, door.caller.user_name, score);
    WriteBulletin(door, data_name, list);
  } catch (const RuntimeError& failure) {
    ReportError(door, failure.code, failure.line);
  }
}

}  // namespace vistrels
