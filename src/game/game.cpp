// VistrelsMain: the door identity, the game's start-up checks and option
// lines, the ANSI gate, and the points kept on every way out.
#include "game/game.h"

#include "bulletin/board_space_setup.h"
#include "display/display.h"
#include "door/door_init.h"
#include "door/door_input.h"
#include "door/door_run.h"
#include "files/files.h"
#include "game/clue_file.h"
#include "game/main_menu.h"
#include "game/score_file.h"
#include "game/top_ten_catch_up.h"
#include "platform/errors.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

// Where each failure is reported from, as the error log names it; fixed, so
// that moving code does not change what the log shows.
constexpr int kAnswerOptionMissingAt = 27;

// The configuration file's lines after the door kit's: one the game skips,
// then the answer-display option, "Y..." for yes (only its first character
// counts). A file that ends between them is an input past its end.
bool ReadAnswerOption(Door& door) {
  const DoorConfig& config = door.config;
  if (!config.remaining_lines || config.remaining_lines->empty()) return false;
  if (config.remaining_lines->size() < 2) {
    door.report.startup =
        StartupStage{kExitConfiguration, config.config_name + " (the answer option line)"};
    throw RuntimeError(ErrorNumber::kInputPastEnd, kAnswerOptionMissingAt);
  }
  const std::string& option = (*config.remaining_lines)[1];
  return !option.empty() && UpperCasePc(option.substr(0, 1)) == "Y";
}

// The game's own files, before a caller is let in; a failure here is told to
// the sysop as a start-up failure.
void CheckGameFiles(Door& door) {
  door.report.startup = StartupStage{kExitGameFiles, "clue database " + FullPath(kClueFileName)};
  CheckClueFile();
}

void LoadScoreRecord(Door& door, GameState& game) {
  GameFiles files = door.files();
  door.report.startup = StartupStage{kExitGameFiles, "score file " + FullPath(files.score_file)};
  MakeBoardSpace(files);
  game.record = FindOrAddCaller(files, door.caller.user_name);
  game.running_total = game.record->score;
  game.stored_score = game.record->score;
}

CallEnd TurnAwayWithoutAnsi(Door& door, GameState& game) {
  NewLines(door.out, 5);
  Display(door.out, "Must be ANSI Compatible to Enter this Program", {.fg = 15, .centre = true});
  NewLines(door.out, 5);
  PressEnter(door);
  return SaveScoreAndExit(door, game);
}

CallEnd RunGame(Door& door, GameState& game) {
  game.show_answer = ReadAnswerOption(door);
  door.config.remaining_lines.reset();
  CheckGameFiles(door);
  DetectAnsi(door);
  ClearScreen(door.out);
  LoadScoreRecord(door, game);
  door.report.startup.reset();
  CatchUpTopTen(door);
  game.guesses_left = kGuessAllowance;
  if (!door.live.ansi) return TurnAwayWithoutAnsi(door, game);
  return RunMainMenu(door, game);
}

// A call that ends other than by Quit (carrier, time limit, keyboard
// time-out, the sysop, a signal, a failure) still keeps the points won in
// it, and the top ten shows them as the score file does.
void SaveUnsavedPoints(Door& door, GameState& game) {
  if (!game.record || game.running_total == game.stored_score) return;
  SaveRunningTotal(door, game);
}

}  // namespace

DoorIdentity GameIdentity() { return {"Vistrels", "Wexlan", " v1.4"}; }

ExitStatus VistrelsMain(Door& door) {
  door.identity = GameIdentity();
  GameState game;
  return RunDoor(door, {.play = [&] { return RunGame(door, game); },
                        .save_points = [&] { SaveUnsavedPoints(door, game); }});
}

}  // namespace vistrels
