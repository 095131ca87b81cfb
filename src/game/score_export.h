// The top ten exported for a board's web site or screens: the door's own
// colour bulletin (ANSI), a self-contained HTML page, and JSON
// (docs/scores-json.md), for one board or for every board and all together.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/score_ranking.h"
#include "platform/clock.h"

namespace vistrels {

enum class ExportFormat { kAnsi, kHtml, kJson };

/// "ansi", "html" or "json"; nullopt for any other word.
std::optional<ExportFormat> ParseExportFormat(std::string_view word);

/// JSON for a file named ".json" (any letter case), else HTML.
ExportFormat ExportFormatOfPath(std::string_view path);

/// One board's top ten; board "" is the game directory's own.
struct BoardTopTen {
  std::string board;
  std::vector<RankedScore> top_ten;
};

/// What an export shows: the door's title, when it was made, one board's top
/// ten, or (all_boards) each board's and the best ten of all of them.
struct ScoreExport {
  std::string title;
  LocalTime when;
  std::vector<BoardTopTen> boards;
  bool all_boards = false;
};

/// The best ten of every board together, each entry with its board.
std::vector<RankedScore> AllBoardsTopTen(const ScoreExport& scores);

/// The export in the format. ANSI is the door's colour bulletin of the list
/// (with all boards: each board's, then all together, names tagged "[TAG]").
std::string RenderExport(const ScoreExport& scores, ExportFormat format);

std::string AnsiExport(const ScoreExport& scores);
std::string HtmlExport(const ScoreExport& scores);
std::string JsonExport(const ScoreExport& scores);

}  // namespace vistrels
