// vistrels-scores: the scores of a game directory (or of its member boards)
// listed, exported for a web site as ANSI, HTML or JSON, a season ended with
// its top ten kept in the hall of fame, and the hall of fame shown.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board_spaces.h"
#include "display/failure_words.h"
#include "files/file_rewrite.h"
#include "game/game.h"
#include "game/score_export.h"
#include "game/score_ranking.h"
#include "platform/errors.h"
#include "platform/real_clock.h"
#include "platform/text.h"
#include "score_listing.h"
#include "scores_command_line.h"
#include "season_reset.h"

namespace vistrels {
namespace {

// The door's exit statuses, as far as this program has their cases.
constexpr int kOk = 0, kUsage = 2, kGameFiles = 4, kNotWritten = 6;

// Runs one command from the argument list to an exit status. Run reads the command, answers help
// and version at once, and otherwise has EnterGameDirectory move the process and choose the boards
// before Perform picks the worker. The workers share the current directory as their state: they
// step into one board after another with InsideSpace and are back in the game directory before the
// next. Errors travel up as exceptions, and Run turns them into a status.
constexpr const char* kUsageLines =
    "Usage: vistrels-scores [--game-dir=DIR] [--board=TAG | --all-boards] COMMAND\n"
    "  list [--json]                  every player, best first\n"
    "  top N [--json]                 the best N players\n"
    "  export --format=ansi|html|json [--output=FILE]\n"
    "                                 the top ten for a screen or a web site\n"
    "  reset --archive                a new season; the old top ten into the hall of fame\n"
    "  hall [--json]                  the past seasons' winners\n"
    "  --help, --version\n";

// The text opens with a newline, which leaves a blank line after kUsageLines. The statuses named
// here must agree with the constants above.
constexpr const char* kHelpTail = R"(
The game directory is the current one unless --game-dir names it. --board=TAG
works on the member board's space boards/TAG/ instead of the game directory's
own files; --all-boards on the game directory's own and every board's, and
export then adds the best ten of all boards together.
Exit status: 0 done, 2 wrong usage, 4 a game file could not be read or a
board space is not there, 6 a file could not be written.
See vistrels-scores(1).
)";

// Thrown after Complain has told the reason, so Run just returns the status and prints nothing
// more.
class Failed {
 public:
  explicit Failed(int status) : status(status) {}
  int status;
};

void Complain(const std::string& text) {
  std::fprintf(stderr, "vistrels-scores: %s\n", text.c_str());
}

void Print(const std::string& text) {
  // Output is buffered, so a full disk may show only at the flush; without it the program could
  // report success for lost text.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    Complain("standard output could not be written");
    throw Failed(kNotWritten);
  }
}

std::vector<RankedScore> Players(const std::vector<BoardSpace>& spaces, size_t most) {
  std::vector<RankedScore> players;
  for (const BoardSpace& space : spaces) {
    InsideSpace inside(space);
    // A board need give no more than its own best, as a player below that cannot be among the best
    // of all boards. For top 3 on two boards up to 6 are gathered, and BestOf cuts them to 3.
    for (RankedScore& player : RankedScores(most)) {
      player.board = space.tag;
      players.push_back(std::move(player));
    }
  }
  return BestOf(std::move(players), most);
}

void WriteExport(const ScoresCommand& command, const std::vector<BoardSpace>& spaces) {
  RealClock clock;
  ScoreExport scores{GameIdentity().title, clock.Now(), {}, command.all_boards};
  for (const BoardSpace& space : spaces) {
    InsideSpace inside(space);
    scores.boards.push_back({space.tag, TopTenOfScores()});
  }
  // Rendered in full before the output is touched, so a failure to read a board leaves an earlier
  // export as it was.
  std::string bytes = RenderExport(scores, command.format);
  if (command.output.empty()) return Print(bytes);
  try {
    RewriteFile(command.output, bytes);
  } catch (const RuntimeError& failure) {
    Complain(FailureWords(failure.failure, "the export"));
    throw Failed(kNotWritten);
  }
}

void ResetSeasons(const std::vector<BoardSpace>& spaces) {
  RealClock clock;
  DoorIdentity identity = GameIdentity();
  for (const BoardSpace& space : spaces) {
    InsideSpace inside(space);
    Season season = ResetSeason({identity.title, GameFilesFor("", identity.base_name)}, clock);
    // Printed as soon as a board is done, so the seasons already ended are known when a later
    // board fails.
    Print((space.tag.empty() ? "" : "board " + space.tag + ": ") + "season " +
          std::to_string(season.number) + " (" + season.began + " to " + season.ended +
          ") ended; its top ten is in " + std::string(kHallOfFameName) +
          ", its scores are kept in " + SeasonArchiveName(season.number) + "\n");
  }
}

void ShowHall(const ScoresCommand& command, const std::vector<BoardSpace>& spaces) {
  std::vector<BoardHall> halls;
  for (const BoardSpace& space : spaces) {
    InsideSpace inside(space);
    halls.push_back({space.tag, ReadHallOfFame()});
  }
  Print(command.json ? HallJson(halls, command.all_boards)
                     : HallListing(halls, command.all_boards));
}

void Perform(const ScoresCommand& command, const std::vector<BoardSpace>& spaces) {
  bool board_column = command.all_boards;
  switch (command.action) {
    case ScoresAction::kList:
    case ScoresAction::kTop: {
      // The list command has no limit, so SIZE_MAX asks for every player.
      size_t most = command.action == ScoresAction::kTop ? command.top_count : SIZE_MAX;
      std::vector<RankedScore> players = Players(spaces, most);
      return Print(command.json ? PlayersJson(players, board_column)
                                : PlayersText(players, board_column));
    }
    case ScoresAction::kExport: return WriteExport(command, spaces);
    case ScoresAction::kReset: return ResetSeasons(spaces);
    case ScoresAction::kHall: return ShowHall(command, spaces);
    // Run answers these two before it calls Perform.
    case ScoresAction::kHelp:
    case ScoresAction::kVersion: return;
  }
}

std::vector<BoardSpace> EnterGameDirectory(ScoresCommand& command) {
  namespace fs = std::filesystem;
  // Made absolute while the starting directory is still current: --output=top.html stays beside
  // the caller even when --game-dir moves the process.
  if (!command.output.empty()) command.output = fs::absolute(command.output).string();
  if (!command.game_directory.empty()) {
    std::error_code failed;
    fs::current_path(command.game_directory, failed);
    if (failed) {
      Complain("no game directory " + command.game_directory + ": " + failed.message());
      throw Failed(kGameFiles);
    }
  }
  std::string missing;
  // Must follow the directory change, as boards are looked up by relative path.
  std::optional<std::vector<BoardSpace>> spaces =
      SelectBoards(command.board, command.all_boards, missing);
  if (!spaces) {
    Complain("no board space " + missing + " in the game directory");
    throw Failed(kGameFiles);
  }
  return *spaces;
}

int Run(const std::vector<std::string>& arguments) {
  ScoresCommandRead read = ReadScoresCommand(arguments);
  if (!read.fault.empty()) {
    Complain(read.fault);
    // Usage goes to standard error here, so a script reading standard output gets no stray text.
    std::fputs(kUsageLines, stderr);
    return kUsage;
  }
  ScoresCommand command = read.command;
  try {
    if (command.action == ScoresAction::kHelp) Print(std::string(kUsageLines) + kHelpTail);
    if (command.action == ScoresAction::kVersion)
      Print("vistrels-scores" + GameIdentity().version + "\n");
    if (command.action == ScoresAction::kHelp || command.action == ScoresAction::kVersion)
      return kOk;
    // EnterGameDirectory changes command through its reference, and Perform takes it by reference
    // too, so it sees the absolute output path.
    Perform(command, EnterGameDirectory(command));
    return kOk;
  } catch (const Failed& failed) {
    return failed.status;
  } catch (const DamagedHallOfFame&) {
    Complain(std::filesystem::absolute(kHallOfFameName).string() +
             " cannot be read as a hall of fame; nothing was changed");
    return kGameFiles;
  } catch (const RuntimeError& failure) {
    Complain(FailureWords(failure.failure, ""));
    // A failed write gives 6; another file action gives 4.
    return failure.failure.action == FileAction::kWrite ? kNotWritten : kGameFiles;
  } catch (const std::filesystem::filesystem_error& failure) {
    Complain(failure.what());
    return kGameFiles;
  }
}

}  // namespace
}  // namespace vistrels

int main(int argc, char** argv) {
  // The program's own name in argv[0] is left out.
  return vistrels::Run(std::vector<std::string>(argv + 1, argv + argc));
}
