// The export after a quit: the score file's top ten rendered and put in place.
#include "game/quit_export.h"

#include <exception>

#include "display/error_reporter.h"
#include "display/failure_words.h"
#include "files/board_space.h"
#include "files/file_rewrite.h"
#include "game/score_export.h"
#include "game/score_ranking.h"

namespace vistrels {
namespace {

// A door that hosts member boards exports every board's top ten together,
// each entry with its tag (as vistrels-scores export --all-boards does), so one
// page stays current whichever board's caller quit; otherwise its own.
ScoreExport ScoresToExport(const Door& door) {
  std::vector<std::string> tags = BoardTags();
  bool hosting = !tags.empty() || !door.caller.board_tag.empty();
  ScoreExport scores{door.identity.title, door.clock().Now(), {{"", TopTenOfScores()}}, hosting};
  for (const std::string& tag : tags) {
    std::string score_file = GameFilesFor(tag, door.identity.base_name).score_file;
    scores.boards.push_back({tag, TopTenOfScores(score_file)});
  }
  return scores;
}

}  // namespace

void ExportAfterQuit(Door& door) {
  const std::string& path = door.settings.export_after_quit;
  if (path.empty()) return;
  const std::string failed = "the scores export after the quit was not written: ";
  try {
    RewriteFile(path, RenderExport(ScoresToExport(door), ExportFormatOfPath(path)));
  } catch (const RuntimeError& failure) {
    LogNotice(door.clock(), failed + FailureWords(failure.failure, ""));
  } catch (const std::exception& failure) {
    LogNotice(door.clock(), failed + failure.what());
  }
}

}  // namespace vistrels
