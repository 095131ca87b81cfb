// The export state's text and the export's choice of records.
#include "export_state.h"

#include <algorithm>
#include <charconv>

#include "platform/text.h"

namespace vistrels {
namespace {

// Turns the record of the last export into text and back, and picks from it the score records the
// next export has to carry. BuildExport compares the current scores with the points last sent and
// fills the league file and the state that follows it in one pass. It stores nothing itself: the
// caller has to write both. The formatter and the parser must agree line for line: this heading,
// the sequence, whole-next, then one line a player.
constexpr std::string_view kStateHeading = "VISTRELS LEAGUE EXPORT 1\n";

std::optional<int64_t> Number(std::string_view text) {
  int64_t value = 0;
  auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x" stops short of the end and fails, and so does an
  // empty text.
  if (text.empty() || error != std::errc() || at != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatExportState(const ExportState& state) {
  std::string text(kStateHeading);
  text += "sequence " + std::to_string(state.sequence) + "\n";
  text += std::string("whole-next ") + (state.whole_next ? "yes" : "no") + "\n";
  // The name goes last because it may contain spaces; the date before it may not.
  for (const auto& [name, sent] : state.sent)
    text += std::to_string(sent.points) + " " + sent.last_play + " " + name + "\n";
  return text;
}

std::optional<ExportState> ParseExportState(std::string_view bytes) {
  if (!bytes.starts_with(kStateHeading)) return std::nullopt;
  bytes.remove_prefix(kStateHeading.size());
  ExportState state;
  int line_number = 0;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    // The last line needs its LF too, so a text cut off in mid-line is refused, not half read.
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    ++line_number;
    if (line_number == 1) {
      std::optional<int64_t> sequence =
          line.starts_with("sequence ") ? Number(line.substr(9)) : std::nullopt;
      if (!sequence || *sequence < 0) return std::nullopt;
      state.sequence = *sequence;
    } else if (line_number == 2) {
      if (line != "whole-next yes" && line != "whole-next no") return std::nullopt;
      state.whole_next = line == "whole-next yes";
    } else {
      // With no space at all, first + 1 wraps to 0 and the second search fails as well, so one
      // test covers both.
      size_t first = line.find(' '), second = line.find(' ', first + 1);
      if (second == std::string_view::npos) return std::nullopt;
      std::optional<int64_t> points = Number(line.substr(0, first));
      if (!points) return std::nullopt;
      state.sent[std::string(line.substr(second + 1))] = {
          static_cast<int32_t>(*points), std::string(line.substr(first + 1, second - first - 1))};
    }
  }
  if (line_number < 2) return std::nullopt;
  return state;
}

ExportBuild BuildExport(const LeagueConfig& config, int64_t season, const ExportState& state,
                        int64_t hub_seen, const std::vector<ScoreRecord>& scores,
                        const std::string& today, bool whole) {
  ExportBuild build;
  bool all = whole || state.whole_next;
  LeagueFile& file = build.file;
  file.league = config.league;
  file.season = season;
  file.kind = LeagueKind::kScores;
  file.origin = FormatFtnAddress(config.address);
  file.tag = config.tag;
  // Above both numbers, so a board whose own state is behind still moves on: with 4 here and 7 at
  // the hub the file is 8.
  file.sequence = std::max(state.sequence, hub_seen) + 1;
  file.whole = all;
  build.state.sequence = file.sequence;
  build.state.whole_next = false;
  build.state.sent.reserve(scores.size());
  for (const ScoreRecord& score : scores) {
    std::string name = TrimTrailing(score.name);
    if (!ValidPlayerName(name)) {
      ++build.unfit_names;
      continue;
    }
    // Entered even when unchanged, since the new state replaces the old one; a player no longer in
    // the scores drops out of it.
    auto [now, first] = build.state.sent.try_emplace(name);
    if (!first) continue;  // the first record of a name counts
    auto before = state.sent.find(name);
    bool changed = before == state.sent.end() || before->second.points != score.score;
    // Unchanged points keep their old date, so a whole export does not make everyone look as if
    // they had played today.
    now->second = {score.score, changed ? today : before->second.last_play};
    if (all || changed)
      file.records.push_back({config.tag, score.score, now->second.last_play, std::move(name)});
  }
  return build;
}

}  // namespace vistrels
