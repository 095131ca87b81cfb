// The season's end under the score file's lock: the archive, the hall of
// fame, the empty top ten and the empty score file, put in place in turn.
#include "season_reset.h"

#include <cstdio>

#include "bulletin/bulletin_files.h"
#include "bulletin/pc_text.h"
#include "bulletin/top_ten_data.h"
#include "files/file_lock.h"
#include "files/file_rewrite.h"
#include "files/files.h"
#include "game/score_file.h"
#include "game/score_ranking.h"
#include "platform/text.h"
#include "season_dates.h"

namespace vistrels {
namespace {

std::vector<HallPlace> HallPlaces(const std::vector<RankedScore>& top_ten) {
  std::vector<HallPlace> places;
  for (const RankedScore& entry : top_ten)
    places.push_back(
        {static_cast<int>(places.size()) + 1, PcGlyphsToUtf8(entry.name), entry.points});
  return places;
}

// The old score file itself is kept under the archive's name, so no later
// file can take its identity while a call holds a record read from it
// (ScoreFile goes by it); across file systems, a copy.
void KeepOldScores(const LockedFile& scores, const std::string& archive_name) {
  if (LinkFile(kScoreFileName, archive_name)) return;
  RewriteFile(archive_name, scores.ReadAt(0, static_cast<size_t>(scores.Size())));
}

TopTenList EmptyList(const TopTenOwner& owner) {
  TopTenList list = ParseTopTen(DefaultTopTenData(Trim(owner.files.base_name)));
  list.bulletin_path = ReadTopTen(owner.files).list.bulletin_path;
  return list;
}

}  // namespace

std::string SeasonArchiveName(int64_t season) {
  return std::string(kScoreFileName) + ".season" + std::to_string(season);
}

std::vector<Season> ReadHallOfFame() {
  std::optional<std::string> bytes = ReadFileBytes(kHallOfFameName);
  if (!bytes) return {};
  std::optional<std::vector<Season>> seasons = ParseHallOfFame(*bytes);
  if (!seasons) throw DamagedHallOfFame{};
  return *seasons;
}

Season ResetSeason(const TopTenOwner& owner, const Clock& clock) {
  LockedFile scores(kScoreFileName, LockedFile::Access::kRecordWrites);
  FileLock list_lock(owner.files.top_ten_data);
  std::vector<Season> seasons = ReadHallOfFame();
  Season ended;
  ended.number = seasons.empty() ? 1 : seasons.back().number + 1;
  while (FileExists(SeasonArchiveName(ended.number))) ++ended.number;  // a reset cut short
  ended.began = seasons.empty() ? FileBirthDate(kScoreFileName) : seasons.back().ended;
  ended.ended = IsoDate(clock.Now());
  ended.top_ten = HallPlaces(TopTenOfScores());
  seasons.push_back(ended);

  FileRewrite hall(kHallOfFameName, FormatHallOfFame(seasons));
  TopTenList empty_list = EmptyList(owner);
  FileRewrite new_scores(kScoreFileName, "");
  KeepOldScores(scores, SeasonArchiveName(ended.number));
  hall.Commit();
  WriteBulletin(owner.title, clock, owner.files, empty_list);
  new_scores.Commit();
  return ended;
}

}  // namespace vistrels
