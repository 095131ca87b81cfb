// The top-ten list: its data file read (a damaged one set aside), the caller
// merged in and sorted, all three files rewritten under the data file's lock.
#include "bulletin/top_ten.h"

#include <algorithm>
#include <numeric>

#include "bulletin/bulletin_files.h"
#include "bulletin/name_case.h"
#include "dropfiles/caller_record.h"
#include "files/file_lock.h"
#include "files/file_rewrite.h"
#include "files/files.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

constexpr size_t kPlaces = kTopTenPlaces;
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
// so that it does not fail every later caller's quit. Returns the notice.
std::string KeepDamagedFile(const std::string& data_name, std::string_view bytes) {
  std::string kept = data_name + std::string(kDamagedSuffix);
  RewriteFile(kept, bytes);
  return data_name + " could not be read; kept as " + kept + ", a new list begun";
}

}  // namespace

TopTenRead ReadTopTen(const GameFiles& files) {
  const std::string& data_name = files.top_ten_data;
  std::optional<std::string> notice;
  // Read no further than a list can reach, whatever the file has grown to.
  std::optional<std::string> bytes;
  if (FileExists(data_name)) bytes = FileReader(data_name).ReadAt(0, kLongestTopTenData + 1);
  if (bytes && bytes->size() >= kShortestTopTenData && !ReadableTopTen(*bytes)) {
    notice = KeepDamagedFile(data_name, *bytes);
    bytes.reset();
  }
  if (!bytes || bytes->size() < kShortestTopTenData) {
    bytes = DefaultTopTenData(Trim(files.base_name));
    RewriteFile(data_name, *bytes);
  }
  return {ParseTopTen(*bytes), notice};
}

void MergeCaller(TopTenList& list, std::string_view user_name, int32_t score) {
  std::string wanted = UpperCasePc(user_name);
  auto place = std::find_if(list.names.begin(), list.names.end(),
                            [&](const std::string& name) { return UpperCasePc(name) == wanted; });
  if (place != list.names.end()) {
    list.scores[static_cast<size_t>(place - list.names.begin())] = score;
  } else if (list.scores[kPlaces - 1] < score) {
    list.scores[kPlaces - 1] = score;
    list.names[kPlaces - 1] = ProperName(user_name);
  }
  SortBestFirst(list);
}

std::optional<std::string> UpdateTopTen(const TopTenOwner& owner, const Clock& clock,
                                        std::string_view user_name, int32_t score) {
  FileLock lock(owner.files.top_ten_data);
  TopTenRead read = ReadTopTen(owner.files);
  MergeCaller(read.list, user_name, score);
  WriteBulletin(owner.title, clock, owner.files, read.list);
  return read.notice;
}

}  // namespace vistrels
