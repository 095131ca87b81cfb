#include "game/game.h"

#include "display/display.h"
#include "display/error_reporter.h"
#include "door/door_init.h"
#include "door/door_input.h"
#include "game/main_menu.h"
#include "platform/errors.h"

namespace vistrels {
namespace {

// The configuration file's lines after the door kit's: one the game skips,
// then the answer-display option. A file that ends between them is an
// input past its end.
std::string ReadAnswerOption(const DoorConfig& config) {
  if (!config.remaining_lines || config.remaining_lines->empty()) return "";
  if (config.remaining_lines->size() < 2) throw RuntimeError(62, __LINE__);
  return (*config.remaining_lines)[1];
}

void LoadScoreRecord(Door& door, GameState& game) {
  game.record = FindOrAddCaller(door.caller.user_name);
  game.running_total = game.record->score;
  game.stored_score = game.record->score;
}

[[noreturn]] void TurnAwayWithoutAnsi(Door& door, GameState& game) {
  NewLines(door, 5);
  Display(door, "Must be ANSI Compatible to Enter this Program", {.fg = 15, .centre = 1});
  NewLines(door, 5);
  PressEnter(door);
  SaveScoreAndExit(door, game);
}

[[noreturn]] void RunGame(Door& door, GameState& game) {
  try {
    game.answer_option = ReadAnswerOption(door.config);
    door.config.remaining_lines.reset();
    DetectAnsi(door);
    ClearScreen(door);
    LoadScoreRecord(door, game);
    game.guesses_left = kGuessAllowance;
    if (door.caller.ansi_flag == 0) TurnAwayWithoutAnsi(door, game);
    RunMainMenu(door, game);
  } catch (const RuntimeError& failure) {
    ReportError(door, failure.code, failure.line);
  }
}

// A call that ends other than by Quit (carrier, time limit, keyboard
// time-out, the sysop) still keeps the points won in it, and the top ten
// shows them as the score file does.
void SaveUnsavedPoints(Door& door, GameState& game) {
  if (!game.record || game.running_total == game.stored_score) return;
  try {
    SaveRunningTotal(door, game);
  } catch (const RuntimeError& failure) {
    ReportError(door, failure.code, failure.line);
  }
}

}  // namespace

void VistrelsMain(Door& door) {
  door.identity = {"Vistrels", "Wexlan", " v1.4"};
  DoorInit(door);
  GameState game;
  try {
    RunGame(door, game);
  } catch (const ProgramEnd&) {
    SaveUnsavedPoints(door, game);
    throw;
  }
}

}  // namespace vistrels
