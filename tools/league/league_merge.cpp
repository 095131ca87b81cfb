// TossInto: check, order, apply.
#include "league_merge.h"

#include <algorithm>
#include <optional>

namespace vistrels {
namespace {

// A file that parsed, with where it came from. The link is the address of the link whose box held
// it, empty when it lay in no link's box.
struct Checked {
  std::string file, folder, link;
  LeagueFile league;
};

// A file is its origin's only when that origin's own session brought it.
std::optional<std::string> NotItsLinks(const Checked& entry) {
  if (entry.link.empty())
    return RejectionText(LeagueRejection::kOutsideLinkBox) + " (origin " + entry.league.origin +
           ")";
  if (entry.league.origin != entry.link)
    return RejectionText(LeagueRejection::kCarriedByAnother) + " (origin " + entry.league.origin +
           ", carried by " + entry.link + ")";
  return std::nullopt;
}

// A member takes standings from its hub alone; the hub takes scores whose address and tag both
// belong to the same member. Addresses are compared as text, so the origin must be spelled as
// FormatFtnAddress writes it.
bool KnownSender(const LeagueFile& file, const LeagueConfig& config) {
  if (config.role == LeagueRole::kMember)
    return file.kind == LeagueKind::kStandings && file.origin == FormatFtnAddress(config.hub);
  if (file.kind != LeagueKind::kScores) return false;
  for (const MemberBoard& member : config.members)
    if (FormatFtnAddress(member.address) == file.origin && member.tag == file.tag) return true;
  return false;
}

// The reason a well-formed file is not for these standings, or nullopt.
std::optional<std::string> Refusal(const LeagueFile& file, const LeagueConfig& config,
                                   const Standings& standings) {
  if (file.league != config.league)
    return RejectionText(LeagueRejection::kForeignLeague) + " (" + file.league + ")";
  if (!KnownSender(file, config))
    return RejectionText(LeagueRejection::kUnknownSender) + " (" + file.origin + " " + file.tag +
           ")";
  // This holds for the hub alone: a member that gets standings of a later season moves on to that
  // season.
  if (config.role == LeagueRole::kHub && file.season > standings.season)
    return RejectionText(LeagueRejection::kSeasonNotBegun) + " (" + std::to_string(file.season) +
           ")";
  return std::nullopt;
}

std::string GapText(const LeagueFile& file, int64_t expected) {
  // Needs a sequence above expected. With 4 expected, file 5 gives "file 4" and file 7 gives
  // "files 4 to 6".
  std::string missing =
      file.sequence - 1 == expected
          ? "file " + std::to_string(expected)
          : "files " + std::to_string(expected) + " to " + std::to_string(file.sequence - 1);
  return missing + " from " + file.origin + " never came";
}

void ApplyScores(Standings& standings, const LeagueFile& file) {
  // A whole export replaces the board's players, so those it no longer lists vanish, and it
  // settles any request for one. Other files just add or overwrite players.
  if (file.whole) {
    std::erase_if(standings.players,
                  [&](const auto& entry) { return entry.second.board == file.tag; });
    standings.wanted.erase(file.origin);
  }
  standings.players.reserve(standings.players.size() + file.records.size());
  for (const LeagueRecord& record : file.records) standings.players[PlayerKey(record)] = record;
}

void ApplyStandings(Standings& standings, const LeagueFile& file) {
  Standings received = StandingsFromFile(file);
  // The hub's own number must be noted before the old standings are replaced, or the duplicate
  // check would have nothing to compare the hub's next file with.
  received.seen[file.origin] = file.sequence;
  standings = std::move(received);
}

}  // namespace

// Parses all arrivals first, then sorts and applies them one by one to the standings. Each arrival
// ends with exactly one note, whatever its fate.
TossResult TossInto(Standings& standings, const LeagueConfig& config,
                    std::vector<Arrival> arrivals) {
  TossResult result;
  std::vector<Checked> checked;
  for (Arrival& arrival : arrivals) {
    LeagueParse parsed = ParseLeagueFile(arrival.bytes);
    if (const auto* failure = std::get_if<LeagueParseFailure>(&parsed)) {
      result.notes.push_back({arrival.file, arrival.folder, Outcome::kSetAside,
                              RejectionText(failure->rejection) + " (" + failure->detail + ")"});
      continue;
    }
    checked.push_back(
        {arrival.file, arrival.folder, arrival.link, std::move(std::get<LeagueFile>(parsed))});
    arrival.bytes.clear();
  }
  // Within an origin the files must be applied in rising sequence: were 5 applied before 4, then 4
  // would count as a duplicate and its scores be lost. Of two files with the same number, the one
  // that arrived first is applied.
  std::stable_sort(checked.begin(), checked.end(), [](const Checked& a, const Checked& b) {
    if (a.league.origin != b.league.origin) return a.league.origin < b.league.origin;
    return a.league.sequence < b.league.sequence;
  });
  for (const Checked& entry : checked) {
    const LeagueFile& file = entry.league;
    std::optional<std::string> refusal = NotItsLinks(entry);
    if (!refusal) refusal = Refusal(file, config, standings);
    if (refusal) {
      result.notes.push_back({entry.file, entry.folder, Outcome::kSetAside, *refusal});
      continue;
    }
    if (file.season < standings.season) {
      result.notes.push_back({entry.file, entry.folder, Outcome::kOlderSeason,
                              "season " + std::to_string(file.season) + " is over"});
      continue;
    }
    // Asking contains first keeps the lookup from adding an entry for an origin not seen before.
    // Such an origin starts at 0, so its file 1 leaves no gap.
    int64_t last = standings.seen.contains(file.origin) ? standings.seen[file.origin] : 0;
    if (file.sequence <= last) {
      result.notes.push_back({entry.file, entry.folder, Outcome::kDuplicate,
                              "file " + std::to_string(file.sequence) + " from " + file.origin +
                                  " was applied already"});
      continue;
    }
    std::string gap = file.sequence > last + 1 ? GapText(file, last + 1) : "";
    if (config.role == LeagueRole::kHub) {
      // A file after a gap is still applied, but the hub asks for a whole export to make up for
      // the missing ones. A file that is whole already does so.
      if (!gap.empty() && !file.whole) standings.wanted.insert(file.origin);
      ApplyScores(standings, file);
      standings.seen[file.origin] = file.sequence;
    } else {
      // Must be read before ApplyStandings overwrites the season. The wanted list below, in
      // contrast, is the one in force after the replacement.
      bool new_season = file.season > standings.season;
      ApplyStandings(standings, file);
      result.whole_asked |=
          new_season || standings.wanted.contains(FormatFtnAddress(config.address));
    }
    result.notes.push_back({entry.file, entry.folder, Outcome::kApplied, gap});
    result.changed = true;
  }
  // One step per toss, however many files were applied; a toss that changed nothing leaves the
  // number alone.
  if (result.changed && config.role == LeagueRole::kHub) ++standings.sequence;
  return result;
}

}  // namespace vistrels
