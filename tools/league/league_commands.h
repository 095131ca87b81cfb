// The commands of vistrels-league, each run in the game directory and
// returning the program's exit status.
#pragma once
#include <string>
#include <vector>

namespace vistrels {

/// The exit statuses, the door's own.
enum ExitStatus : int {
  kExitOk = 0,
  kExitConfiguration = 1,
  kExitUsage = 2,
  kExitInputFile = 3,
  kExitGameFiles = 4,
  kExitFailure = 6,
  kExitBusy = 7,
};

/// A member board's league file made and queued for the hub.
int RunExport(bool whole);
/// The secure inbound's league files checked and merged; on the hub the
/// standings queued for every member.
int RunToss();
/// The league top ten printed and written as bulletins.
int RunStandings();
/// The hub begins the next season: standings emptied and sent out.
int RunNewSeason();
/// league.cfg written from "--key=value" options; the binkd.conf lines printed.
int RunSetup(const std::vector<std::string>& options);

}  // namespace vistrels
