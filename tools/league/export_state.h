// What the last export told the hub (league.exp): its sequence number, whether
// the next must be whole, and each player's points and last play as sent, so
// that an export carries only the players changed since.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/score_file.h"
#include "league_config.h"
#include "league_file.h"

namespace vistrels {

struct SentPlayer {
  int32_t points = 0;
  std::string last_play;
};

struct ExportState {
  int64_t sequence = 0;    // of the last file made
  bool whole_next = true;  // the first export, and one the hub asked for, is whole
  std::unordered_map<std::string, SentPlayer> sent;  // by name
};

std::string FormatExportState(const ExportState& state);
/// nullopt when the bytes are not an export state.
std::optional<ExportState> ParseExportState(std::string_view bytes);

/// What an export makes: the file, and the state once it is made.
struct ExportBuild {
  LeagueFile file;
  ExportState state;
  size_t unfit_names = 0;  // score records whose names a league file cannot carry
};

/// The board's league file from its score records (the first record of a
/// name counts): every player when whole (or the state asks for it), else
/// those whose points changed since the last export, dated today. The
/// sequence follows both the state's and the hub's last known (hub_seen).
ExportBuild BuildExport(const LeagueConfig& config, int64_t season, const ExportState& state,
                        int64_t hub_seen, const std::vector<ScoreRecord>& scores,
                        const std::string& today, bool whole);

}  // namespace vistrels
