// The league's files in the game directory (the tool runs there): the
// configuration, the standings, the export state, the log, the folders of
// files on their way out and of files set aside.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "export_state.h"
#include "league_config.h"
#include "league_merge.h"
#include "standings.h"

namespace vistrels {

inline constexpr std::string_view kStandingsName = "league.std";
inline constexpr std::string_view kExportStateName = "league.exp";
inline constexpr std::string_view kLeagueLogName = "league.log";
inline constexpr std::string_view kQueuedMarkName = "league.sent";
inline constexpr std::string_view kOutFolder = "league/out";
inline constexpr std::string_view kBadFolder = "league/bad";

/// A league file of ours that cannot be read: the sysop must look.
class DamagedStateFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// league.cfg read, or the fault in words.
ConfigRead LoadLeagueConfig();

/// The saved standings, fresh ones (the configuration's first season) when
/// there are none. Throws DamagedStateFile.
Standings LoadStandings(const LeagueConfig& config);
/// Rewritten crash-safe: a kill leaves the old file or the new. Returns the
/// bytes written. Throws RuntimeError.
std::string SaveStandings(const Standings& standings, const LeagueConfig& config);

/// The export state, a fresh one when there is none. Throws DamagedStateFile.
ExportState LoadExportState();
void SaveExportState(const ExportState& state);

/// The last standings number queued for the members (0 when none).
int64_t LoadQueuedMark();
void SaveQueuedMark(int64_t sequence);

/// One line in league.log and on standard error: "date time what".
void LogLeague(const std::string& what);

/// The league files (by extension, any letter case) in a folder, by name.
std::vector<std::string> LeagueFilesIn(const std::string& folder);
/// The files read; one that vanished or cannot be read is left out.
std::vector<Arrival> ReadArrivals(const std::string& folder, const std::vector<std::string>& names);

/// Moves the file into league/bad/ (a new name when one is there), logs why.
void SetAside(const std::string& folder, const std::string& name, const std::string& reason);

/// Today's date in UTC, YYYY-MM-DD.
std::string TodayUtc();

/// The absolute path of a file in the game directory.
std::string InGameDirectory(std::string_view relative);

}  // namespace vistrels
