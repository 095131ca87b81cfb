// vistrels-scores' command line: the command, its options and the boards it
// works on, checked before anything is read.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/score_export.h"

namespace vistrels {

enum class ScoresAction { kList, kTop, kExport, kReset, kHall, kHelp, kVersion };

struct ScoresCommand {
  ScoresAction action = ScoresAction::kHelp;
  size_t top_count = 0;  // top N
  bool json = false;     // list, top, hall: --json
  ExportFormat format = ExportFormat::kJson;
  std::string output;          // export --output; "" standard output
  std::string game_directory;  // --game-dir; "" the current directory
  std::string board;           // --board, upper-cased; "" the game directory's own
  bool all_boards = false;
  bool archive = false;  // reset --archive
};

/// The command, or what is wrong with the line (`fault`, for the sysop).
struct ScoresCommandRead {
  ScoresCommand command;
  std::string fault;
};

ScoresCommandRead ReadScoresCommand(const std::vector<std::string>& arguments);

}  // namespace vistrels
