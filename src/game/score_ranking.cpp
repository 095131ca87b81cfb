// The score file scanned a chunk at a time under its lock; the best records
// kept in order as they go by.
#include "game/score_ranking.h"

#include <algorithm>
#include <string_view>

#include "bulletin/name_case.h"
#include "bulletin/top_ten_data.h"
#include "files/file_lock.h"
#include "files/files.h"
#include "game/score_file.h"
#include "platform/text.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

constexpr size_t kScanRecords = 4096;

// Each whole record's bytes in turn to sink(std::string_view), nothing made
// per record.
template <typename Sink>
void ScanScoreFile(std::string_view score_file, const Sink& sink) {
  if (!FileExists(score_file)) return;
  LockedFile file(score_file, LockedFile::Access::kLockOnly);
  std::string chunk(kScanRecords * kScoreRecordSize, '\0');
  for (int64_t at = 0;; at += static_cast<int64_t>(chunk.size())) {
    size_t got = file.ReadAt(at, chunk.data(), chunk.size()) / kScoreRecordSize;
    for (size_t i = 0; i < got; ++i)
      sink(std::string_view(chunk).substr(i * kScoreRecordSize, kScoreRecordSize));
    if (got < kScanRecords) return;
  }
}

int32_t ScoreOf(std::string_view record) {
  uint32_t value = 0;
  for (size_t i = kScoreRecordSize; i > kScoreNameWidth; --i)
    value = (value << 8) | static_cast<uint8_t>(record[i - 1]);
  return static_cast<int32_t>(value);
}

std::string StoredName(std::string_view record) {
  return TrimTrailing(record.substr(0, kScoreNameWidth));
}

bool Better(const RankedScore& a, const RankedScore& b) { return a.points > b.points; }

// A place among the best kept, after those with as many points: file order.
void Keep(std::vector<RankedScore>& best, RankedScore entry, size_t most) {
  if (best.size() == most && !Better(entry, best.back())) return;
  best.insert(std::upper_bound(best.begin(), best.end(), entry, Better), std::move(entry));
  if (best.size() > most) best.pop_back();
}

}  // namespace

// One scan keeps each record's points and name field; the order is made on the
// points and record numbers alone.
std::vector<RankedScore> RankedScores(size_t most) {
  std::string name_fields;
  std::vector<std::pair<int32_t, size_t>> order;  // points, record index
  ScanScoreFile(kScoreFileName, [&](std::string_view record) {
    order.emplace_back(ScoreOf(record), order.size());
    name_fields.append(record.substr(0, kScoreNameWidth));
  });
  size_t kept = std::min(most, order.size());
  auto best_first = [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  };
  if (kept == order.size())
    std::sort(order.begin(), order.end(), best_first);
  else
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                      best_first);
  std::vector<RankedScore> ranked;
  ranked.reserve(kept);
  for (size_t i = 0; i < kept; ++i) {
    std::string_view field =
        std::string_view(name_fields).substr(order[i].second * kScoreNameWidth, kScoreNameWidth);
    ranked.push_back({TrimTrailing(field), order[i].first, ""});
  }
  return ranked;
}

// A name seen again (in any letter case) keeps its best score in its place;
// one that dropped out may come back with a better one.
std::vector<RankedScore> TopTenOfScores(std::string_view score_file) {
  std::vector<RankedScore> best;
  ScanScoreFile(score_file, [&](std::string_view record) {
    int32_t score = ScoreOf(record);
    if (score <= 0) return;
    if (best.size() == kTopTenPlaces && score <= best.back().points) return;
    std::string name = ProperName(StoredName(record));
    std::string upper = UpperCasePc(name);
    auto same = std::find_if(best.begin(), best.end(), [&](const RankedScore& kept) {
      return UpperCasePc(kept.name) == upper;
    });
    if (same != best.end()) {
      if (same->points >= score) return;
      best.erase(same);
    }
    Keep(best, {std::move(name), score, ""}, kTopTenPlaces);
  });
  return best;
}

std::vector<RankedScore> BestOf(std::vector<RankedScore> entries, size_t most) {
  std::stable_sort(entries.begin(), entries.end(), Better);
  if (entries.size() > most) entries.resize(most);
  return entries;
}

}  // namespace vistrels
