// vistrels-league: the league between boards. Makes this board's league file
// and queues it for the hub, tosses the files the mailer brought, shows the
// league's standings, sets a board up.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "league_commands.h"

namespace vistrels {
namespace {

// Printed to standard output when asked for and to standard error on wrong usage. The commands and
// exit statuses listed here are plain text, so a change to Run or to the exit codes must be
// repeated by hand.
constexpr const char* kHelp = R"(Usage: vistrels-league COMMAND [--game-dir=DIR]
  export [--whole]   make this board's league file and queue it for the hub
  toss               check and merge the league files in each link's inbound
                     box (a file counts only from its origin's own box); the
                     hub then queues the standings for every member
  standings          print the league top ten; write LEAGUE.BLT and LEAGUEG.BLT
  new-season         (hub) begin the next season: standings emptied, sent out
  setup --key=value...  write league.cfg and print the binkd.conf lines:
      --league=ID --tag=TAG --address=Z:N/F[.P] --inbound=DIR
      --role=member --hub=Z:N/F --outbound=DIR | --filebox=DIR
      --role=hub --outbound=DIR --member=Z:N/F,TAG[,FILEBOX] ...
      [--inbound-nonsecure=DIR] [--flavour=normal|crash|hold|direct]
      [--season=N] [--hub-host=HOST:PORT] [--program=PATH]
      [--password=WORD (member) | --password=ADDRESS:WORD ... (hub)]
      without one, each link's session password is made at random; a member
      also takes it from VISTRELS_LEAGUE_PASSWORD (kept off the command line)
  --help             this text

The game directory (default: the current one) holds league.cfg (never a
password), the standings league.std, the export state league.exp,
league.log and the folders league/out and league/bad.

Exit status: 0 done, 1 no or a wrong league.cfg, 2 wrong usage, 3 a league
file set aside (the rest applied), 4 the league's own files damaged,
6 a file could not be written, 7 the mailer's outbound stayed busy.
)";

int Usage() {
  std::cerr << kHelp;
  return kExitUsage;
}

// Handles the game directory first, then picks the command by its name and its exact number of
// arguments; whatever matches nothing ends in Usage.
int Run(std::vector<std::string> args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kHelp;
    return kExitOk;
  }
  // The option may stand before or after the command. The first one found is taken out of args, so
  // the argument counts tested below do not include it.
  auto game_dir = std::find_if(args.begin(), args.end(), [](const std::string& arg) {
    return arg.starts_with("--game-dir=");
  });
  if (game_dir != args.end()) {
    // 11 is the length of "--game-dir=".
    std::string directory = game_dir->substr(11);
    args.erase(game_dir);
    std::error_code failed;
    // The process itself moves there, so relative paths opened by the commands resolve in the game
    // directory. The error_code form reports a bad directory as a message and an exit status
    // instead of an exception.
    std::filesystem::current_path(directory, failed);
    if (failed) {
      std::cerr << "vistrels-league: " << directory << ": " << failed.message() << "\n";
      return kExitConfiguration;
    }
  }
  if (args.empty()) return Usage();
  // A copy, not a reference: the erase below shifts the remaining arguments into its place.
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "export" && args.empty()) return RunExport(false);
  if (command == "export" && args.size() == 1 && args[0] == "--whole") return RunExport(true);
  if (command == "toss" && args.empty()) return RunToss();
  if (command == "standings" && args.empty()) return RunStandings();
  if (command == "new-season" && args.empty()) return RunNewSeason();
  // Setup gets its options unchecked, unlike the commands above, where a surplus argument leads to
  // Usage.
  if (command == "setup") return RunSetup(args);
  return Usage();
}

}  // namespace
}  // namespace vistrels

int main(int argc, char** argv) {
  return vistrels::Run(std::vector<std::string>(argv + 1, argv + argc));
}
