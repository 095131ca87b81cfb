// The export after a quit: the score file's top ten rendered and put in place.
#include "game/quit_export.h"

#include <exception>

#include "display/error_reporter.h"
#include "display/failure_words.h"
#include "files/file_rewrite.h"
#include "game/score_export.h"
#include "game/score_ranking.h"

namespace vistrels {

void ExportAfterQuit(Door& door) {
  const std::string& path = door.settings.export_after_quit;
  if (path.empty()) return;
  const std::string failed = "the scores export after the quit was not written: ";
  try {
    ScoreExport scores{door.identity.title, door.clock().Now(), {{"", TopTenOfScores()}}, false};
    RewriteFile(path, RenderExport(scores, ExportFormatOfPath(path)));
  } catch (const RuntimeError& failure) {
    LogNotice(door.clock(), failed + FailureWords(failure.failure, ""));
  } catch (const std::exception& failure) {
    LogNotice(door.clock(), failed + failure.what());
  }
}

}  // namespace vistrels
