// The three export formats. Every name goes through the text rule of its
// format (pc_text.h): in none can a caller's name become markup or a control.
#include "game/score_export.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "bulletin/bulletin_files.h"
#include "bulletin/pc_text.h"
#include "bulletin/top_ten_data.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// Turns a ScoreExport, one ranked list per board plus a title and time, into a single string of
// ANSI screens, an HTML page or a JSON document. RenderExport picks the format, and the three
// exporters only build text, leaving the writing to their caller. When all_boards is set, each
// adds a combined list made by AllBoardsTopTen, in which entries carry their board's tag. Names
// are converted separately for each format on the way out, so the ranked lists keep them as they
// were given.
constexpr std::string_view kEmptyPlace = "NO NAME";

std::string Heading(const ScoreExport& scores) { return scores.title + " Top Ten Scores"; }

// Gives the local time without a zone offset, zero-padded, such as 2024-03-05T07:08:09.
std::string IsoTime(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// The door's list: the places held, then its empty places.
TopTenList AsDoorList(const std::vector<RankedScore>& top_ten, bool tagged) {
  TopTenList list;
  // Always runs over every place, so a list of three names is followed by kEmptyPlace in the rest,
  // whose scores keep the list's initial values.
  for (size_t i = 0; i < kTopTenPlaces; ++i) {
    if (i >= top_ten.size()) {
      list.names[i] = std::string(kEmptyPlace);
      continue;
    }
    const RankedScore& entry = top_ten[i];
    // With tagged set, ANN of board B1 becomes "ANN [B1]"; an entry with an empty board gets no
    // brackets.
    list.names[i] =
        PcForAnsi(entry.name) + (tagged && !entry.board.empty() ? " [" + entry.board + "]" : "");
    list.scores[i] = entry.points;
  }
  return list;
}

std::string BoardTitle(const ScoreExport& scores, const std::string& board) {
  return board.empty() ? scores.title : scores.title + " " + board;
}

std::string Caption(const ScoreExport& scores, const BoardTopTen& table) {
  if (table.board.empty()) return Heading(scores);
  return Heading(scores) + " of board " + table.board;
}

void HtmlTable(std::string& page, const std::string& caption,
               const std::vector<RankedScore>& top_ten, bool board_column) {
  page += "<table>\n<caption>" + HtmlEscaped(caption) + "</caption>\n";
  page += "<thead><tr><th scope=\"col\">Place</th>";
  if (board_column) page += "<th scope=\"col\">Board</th>";
  page += "<th scope=\"col\">Name</th><th scope=\"col\">Points</th></tr></thead>\n<tbody>\n";
  if (top_ten.empty())
    page += "<tr><td colspan=\"" + std::to_string(board_column ? 4 : 3) +
            "\">No scores yet</td></tr>\n";
  for (size_t i = 0; i < top_ten.size(); ++i) {
    const RankedScore& entry = top_ten[i];
    page += "<tr><th scope=\"row\">" + std::to_string(i + 1) + "</th>";
    if (board_column) page += "<td>" + HtmlEscaped(entry.board) + "</td>";
    // Converted to UTF-8 first, to match the charset the page declares, and escaped after that.
    page += "<td>" + HtmlEscaped(PcGlyphsToUtf8(entry.name)) + "</td><td class=\"points\">" +
            std::to_string(entry.points) + "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n";
}

// Stops inside the open title element, which kHtmlStyle closes with its first characters, so the
// escaped heading must stand directly between the two.
constexpr const char* kHtmlHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";

constexpr const char* kHtmlStyle = R"(</title>
<style>
body { font-family: sans-serif; margin: 2em; color: #111; background: #fff; }
table { border-collapse: collapse; margin-bottom: 2em; }
caption { font-weight: bold; text-align: left; padding-bottom: 0.5em; }
th, td { border: 1px solid #777; padding: 0.3em 0.8em; text-align: left; }
td.points { text-align: right; }
</style>
</head>
<body>
<main>
)";

// The ordered type keeps keys as inserted: place, board if wanted, name, points. Starting from an
// explicit array makes an empty list come out as [] and not null.
nlohmann::ordered_json JsonPlaces(const std::vector<RankedScore>& top_ten, bool with_board) {
  nlohmann::ordered_json places = nlohmann::ordered_json::array();
  for (size_t i = 0; i < top_ten.size(); ++i) {
    nlohmann::ordered_json place = {{"place", i + 1}};
    if (with_board) place["board"] = top_ten[i].board;
    // The JSON library throws when it dumps a string that is not valid UTF-8, so the name is
    // converted here.
    place["name"] = PcGlyphsToUtf8(top_ten[i].name);
    place["points"] = top_ten[i].points;
    places.push_back(std::move(place));
  }
  return places;
}

}  // namespace

std::optional<ExportFormat> ParseExportFormat(std::string_view word) {
  if (word == "ansi") return ExportFormat::kAnsi;
  if (word == "html") return ExportFormat::kHtml;
  if (word == "json") return ExportFormat::kJson;
  return std::nullopt;
}

ExportFormat ExportFormatOfPath(std::string_view path) {
  // Takes at most the last five characters; the minimum keeps the start from wrapping round on a
  // shorter path. "top.Json" gives JSON, while "top.html" or "abc" gives HTML.
  std::string_view end = path.substr(path.size() - std::min<size_t>(path.size(), 5));
  return UpperCase(end) == ".JSON" ? ExportFormat::kJson : ExportFormat::kHtml;
}

std::vector<RankedScore> AllBoardsTopTen(const ScoreExport& scores) {
  std::vector<RankedScore> all;
  // Merging the boards' own lists is enough: a caller with ten better scores on the same board
  // cannot be among the ten best of all.
  for (const BoardTopTen& table : scores.boards)
    for (RankedScore entry : table.top_ten) {
      // Works on a copy, since the tables are const and their entries need not carry the board
      // themselves.
      entry.board = table.board;
      all.push_back(std::move(entry));
    }
  return BestOf(std::move(all), kTopTenPlaces);
}

std::string AnsiExport(const ScoreExport& scores) {
  std::string screens;
  for (const BoardTopTen& table : scores.boards) {
    // A single-board export uses the plain title; with all boards, a non-empty tag follows it.
    std::string title = scores.all_boards ? BoardTitle(scores, table.board) : scores.title;
    screens += ColourBulletin(title, scores.when, AsDoorList(table.top_ten, false));
  }
  if (scores.all_boards)
    screens += ColourBulletin(scores.title + " All Boards", scores.when,
                              AsDoorList(AllBoardsTopTen(scores), true));
  return screens;
}

std::string HtmlExport(const ScoreExport& scores) {
  // Escaped once and used twice, in the page title and the top heading.
  std::string heading = HtmlEscaped(Heading(scores));
  std::string page = kHtmlHead + heading + kHtmlStyle + "<h1>" + heading + "</h1>\n";
  // The attribute holds the full time to the second, while the visible text keeps only the first
  // five characters of the time.
  page += "<p>Last updated on <time datetime=\"" + IsoTime(scores.when) + "\">" +
          DateText(scores.when) + " at " + TimeText(scores.when).substr(0, 5) + "</time></p>\n";
  for (const BoardTopTen& table : scores.boards)
    HtmlTable(page, Caption(scores, table), table.top_ten, false);
  if (scores.all_boards)
    HtmlTable(page, Heading(scores) + " of all boards together", AllBoardsTopTen(scores), true);
  return page + "</main>\n</body>\n</html>\n";
}

std::string JsonExport(const ScoreExport& scores) {
  nlohmann::ordered_json document = {
      {"version", 1}, {"game", scores.title}, {"updated", IsoTime(scores.when)}};
  // The two shapes differ: with all boards, top_ten is the combined list and boards holds each
  // separate one; otherwise board names the single list in top_ten.
  if (scores.all_boards) {
    document["top_ten"] = JsonPlaces(AllBoardsTopTen(scores), true);
    nlohmann::ordered_json boards = nlohmann::ordered_json::array();
    for (const BoardTopTen& table : scores.boards)
      boards.push_back({{"board", table.board}, {"top_ten", JsonPlaces(table.top_ten, false)}});
    document["boards"] = std::move(boards);
  } else {
    // Throws std::out_of_range when there are no boards, so a single-board export needs at least
    // one entry, even one with an empty list.
    const BoardTopTen& table = scores.boards.at(0);
    document["board"] = table.board;
    document["top_ten"] = JsonPlaces(table.top_ten, false);
  }
  return document.dump(2) + "\n";
}

std::string RenderExport(const ScoreExport& scores, ExportFormat format) {
  switch (format) {
    case ExportFormat::kAnsi: return AnsiExport(scores);
    case ExportFormat::kHtml: return HtmlExport(scores);
    case ExportFormat::kJson: return JsonExport(scores);
  }
  // Reached only by a value outside the three enumerators.
  return "";
}

}  // namespace vistrels
