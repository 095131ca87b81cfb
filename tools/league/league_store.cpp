// The league's files in the game directory, read and written through files/.
#include "league_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "bulletin/league_names.h"
#include "files/file_rewrite.h"
#include "files/files.h"
#include "platform/real_clock.h"

namespace vistrels {
namespace {

namespace fs = std::filesystem;

// A name that is nothing but the extension does not count. The characters pass through unsigned
// char because tolower is undefined for negative values.
bool HasLeagueExtension(const std::string& name) {
  if (name.size() <= kLeagueFileExtension.size()) return false;
  std::string tail = name.substr(name.size() - kLeagueFileExtension.size());
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == kLeagueFileExtension;
}

}  // namespace

ConfigRead LoadLeagueConfig() {
  std::optional<std::string> text = ReadFileBytes(kLeagueConfigName);
  if (!text) return {std::nullopt, std::string(kLeagueConfigName) + " is missing"};
  ConfigRead read = ParseLeagueConfig(*text);
  if (!read.config) read.fault = std::string(kLeagueConfigName) + ": " + read.fault;
  return read;
}

// The configuration's first season matters only while no standings are saved; afterwards the
// season comes from the file. A damaged file throws instead of giving fresh standings, which the
// next save would write over the players' scores.
Standings LoadStandings(const LeagueConfig& config) {
  std::optional<std::string> bytes = ReadFileBytes(kStandingsName);
  if (!bytes) {
    Standings fresh;
    fresh.season = config.first_season;
    return fresh;
  }
  LeagueParse parsed = ParseLeagueFile(*bytes);
  if (const auto* failure = std::get_if<LeagueParseFailure>(&parsed))
    throw DamagedStateFile(std::string(kStandingsName) + ": " + RejectionText(failure->rejection) +
                           " (" + failure->detail + ")");
  return StandingsFromFile(std::get<LeagueFile>(parsed));
}

// The returned bytes are the very ones written, so a caller can use them without reading the file
// again.
std::string SaveStandings(const Standings& standings, const LeagueConfig& config) {
  std::string bytes = SerializeLeagueFile(StandingsFile(standings, config));
  RewriteFile(kStandingsName, bytes);
  return bytes;
}

ExportState LoadExportState() {
  std::optional<std::string> bytes = ReadFileBytes(kExportStateName);
  if (!bytes) return {};
  std::optional<ExportState> state = ParseExportState(*bytes);
  if (!state) throw DamagedStateFile(std::string(kExportStateName) + " cannot be read");
  return *state;
}

void SaveExportState(const ExportState& state) {
  RewriteFile(kExportStateName, FormatExportState(state));
}

// stoll stops at the newline SaveQueuedMark adds, so "17\n" gives 17. Text that is no number, or
// one too large, throws and ends as 0.
int64_t LoadQueuedMark() {
  std::optional<std::string> bytes = ReadFileBytes(kQueuedMarkName);
  if (!bytes) return 0;
  try {
    return std::stoll(*bytes);
  } catch (const std::exception&) {
    return 0;  // queued again: the members skip what they have
  }
}

void SaveQueuedMark(int64_t sequence) {
  RewriteFile(kQueuedMarkName, std::to_string(sequence) + "\n");
}

// Standard error comes first, so the message is still seen when the log cannot be written. That
// failure does not reach the caller.
void LogLeague(const std::string& what) {
  LocalTime now = RealClock().Now();
  std::string line = DateText(now) + " " + TimeText(now) + " " + what + "\n";
  std::cerr << what << "\n";
  try {
    AppendFile(kLeagueLogName, line);
  } catch (const RuntimeError&) {
    std::cerr << kLeagueLogName << " cannot be written\n";
  }
}

// Returns bare names, not paths. A folder that cannot be opened gives an empty list. Sorting makes
// the order repeatable, as a directory is listed in no set order.
std::vector<std::string> LeagueFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && HasLeagueExtension(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A vanished file is passed over silently, an unreadable one is logged, and the others are still
// read. The link stays empty here, which marks a file outside every box.
std::vector<Arrival> ReadArrivals(const std::string& folder,
                                  const std::vector<std::string>& names) {
  std::vector<Arrival> arrivals;
  for (const std::string& name : names) {
    try {
      if (std::optional<std::string> bytes = ReadFileBytes((fs::path(folder) / name).string()))
        arrivals.push_back({name, std::move(*bytes), folder, ""});
    } catch (const RuntimeError&) {
      LogLeague("toss: " + name + ": cannot be read, left in the inbound");
    }
  }
  return arrivals;
}

void SetAside(const std::string& folder, const std::string& name, const std::string& reason) {
  fs::create_directories(kBadFolder);
  fs::path target = fs::path(kBadFolder) / name;
  // Rename would replace an earlier file of the same name, so a free one is sought first: "a.vlg",
  // then "a.vlg.1", then "a.vlg.2".
  for (int n = 1; fs::exists(target); ++n)
    target = fs::path(kBadFolder) / (name + "." + std::to_string(n));
  fs::path source = fs::path(folder) / name;
  std::error_code failed;
  fs::rename(source, target, failed);
  // Rename fails between file systems, so the file is copied instead. The source goes last: if the
  // copy throws, it is still where it lay.
  if (failed) {
    fs::copy_file(source, target);
    fs::remove(source);
  }
  LogLeague("toss: " + name + ": set aside in " + target.string() + ": " + reason);
}

// system_clock counts in UTC, so flooring to days gives the UTC date, whatever the local time
// zone.
std::string TodayUtc() {
  auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  std::chrono::year_month_day date{today};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// The path is tidied as text only, so the file need not exist and symbolic links are not followed.
std::string InGameDirectory(std::string_view relative) {
  return (fs::current_path() / relative).lexically_normal().string();
}

}  // namespace vistrels
