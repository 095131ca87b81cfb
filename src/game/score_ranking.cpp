// The score file scanned a chunk at a time under its lock; the best records
// kept in order as they go by.
#include "game/score_ranking.h"

#include <algorithm>
#include <functional>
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

using RecordSink = std::function<void(const ScoreRecord&)>;

void ScanScoreFile(const RecordSink& sink) {
  if (!FileExists(kScoreFileName)) return;
  LockedFile file(kScoreFileName, LockedFile::Access::kLockOnly);
  std::string chunk(kScanRecords * kScoreRecordSize, '\0');
  ScoreRecord record;
  for (int64_t at = 0;; at += static_cast<int64_t>(chunk.size())) {
    size_t got = file.ReadAt(at, chunk.data(), chunk.size()) / kScoreRecordSize;
    for (size_t i = 0; i < got; ++i) {
      record = ParseScoreRecord(std::string_view(chunk).substr(i * kScoreRecordSize));
      sink(record);
    }
    if (got < kScanRecords) return;
  }
}

bool Better(const RankedScore& a, const RankedScore& b) { return a.points > b.points; }

// A place among the best kept, after those with as many points: file order.
void Keep(std::vector<RankedScore>& best, RankedScore entry, size_t most) {
  if (best.size() == most && !Better(entry, best.back())) return;
  best.insert(std::upper_bound(best.begin(), best.end(), entry, Better), std::move(entry));
  if (best.size() > most) best.pop_back();
}

}  // namespace

std::vector<RankedScore> RankedScores(size_t most) {
  std::vector<RankedScore> all;
  ScanScoreFile([&](const ScoreRecord& record) {
    all.push_back({TrimTrailing(record.name), record.score, ""});
  });
  std::stable_sort(all.begin(), all.end(), Better);
  if (all.size() > most) all.resize(most);
  return all;
}

// A name seen again (in any letter case) keeps its best score in its place;
// one that dropped out may come back with a better one.
std::vector<RankedScore> TopTenOfScores() {
  std::vector<RankedScore> best;
  ScanScoreFile([&](const ScoreRecord& record) {
    if (record.score <= 0) return;
    if (!best.empty() && best.size() == kTopTenPlaces && record.score <= best.back().points) return;
    std::string name = ProperName(TrimTrailing(record.name));
    std::string upper = UpperCasePc(name);
    auto same = std::find_if(best.begin(), best.end(), [&](const RankedScore& kept) {
      return UpperCasePc(kept.name) == upper;
    });
    if (same != best.end()) {
      if (same->points >= record.score) return;
      best.erase(same);
    }
    Keep(best, {std::move(name), record.score, ""}, kTopTenPlaces);
  });
  return best;
}

std::vector<RankedScore> BestOf(std::vector<RankedScore> entries, size_t most) {
  std::stable_sort(entries.begin(), entries.end(), Better);
  if (entries.size() > most) entries.resize(most);
  return entries;
}

}  // namespace vistrels
