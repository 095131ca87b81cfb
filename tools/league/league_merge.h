// The toss's rules on files already read: each checked, applied once in
// sequence order per origin, duplicates and older seasons skipped, gaps told,
// the faulty set aside. No file I/O here.
#pragma once
#include <string>
#include <vector>

#include "league_config.h"
#include "standings.h"

namespace vistrels {

/// A league file as it lay in the inbound.
struct Arrival {
  std::string file;  // its name
  std::string bytes;
  std::string folder;  // where it lay
  std::string link;    // the address of the link whose box it lay in; empty outside every box
};

enum class Outcome {
  kApplied,
  kDuplicate,    // its origin's sequence number was applied already
  kOlderSeason,  // dropped: from a season before the standings'
  kSetAside,     // goes to bad/ with the reason
};

struct TossNote {
  std::string file;
  std::string folder;
  Outcome outcome;
  std::string reason;  // for kSetAside: why; for kApplied: a gap before it, if any
};

struct TossResult {
  std::vector<TossNote> notes;  // one a file, in the order they were dealt with
  bool changed = false;         // the standings took something
  bool whole_asked = false;     // a member: the hub asks for a whole export, or began a season
};

/// Merges the arrivals into the standings by the configuration's role: the
/// hub takes member boards' scores, a member takes its hub's standings; each
/// only from the box of the link its origin names.
TossResult TossInto(Standings& standings, const LeagueConfig& config,
                    std::vector<Arrival> arrivals);

}  // namespace vistrels
