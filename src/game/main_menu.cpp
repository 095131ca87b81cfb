// The title, the main menu and the way out through it.
#include "game/main_menu.h"

#include <optional>
#include <string>

#include "bulletin/top_ten.h"
#include "display/display.h"
#include "display/screen_helpers.h"
#include "door/door_input.h"
#include "door/top_ten_display.h"
#include "door/watchdogs.h"
#include "game/game_help.h"
#include "game/puzzle_play.h"
#include "game/quit_export.h"
#include "game/top_ten_catch_up.h"
#include "platform/text.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

// Runs the main menu as a loop of single turns and carries out the quit that ends it. Each turn
// draws the title and prompt, reads one choice and either calls the chosen part or returns the
// caller's quit, which RunMainMenu passes on. The turns share the GameState, whose record must be
// set before the bulletin or a save uses it. Points won in play gather in running_total and reach
// the score file through SaveRunningTotal.
constexpr int kTitleRow = 10, kMenuRow = 20;

struct CreditLine {
  int row;
  int colour;
  const char* text;
};

constexpr CreditLine kCredits[] = {
    {11, 11, "Guess the famous name behind the hidden letters"},
    {12, 15, "One clue wins 100 points, all five clues win 20"},
    {14, 14, "Your points add up from one call to the next"},
    {15, 11, "The ten best players stand on the Top Ten list"},
    {17, 12, "Good luck, and may your guesses be sharp!"},
};

void ShowBulletin(Door& door, GameState& game) {
  // Points won in this run count on the list at once. stored_score is left alone, so the next save
  // still adds them to the score file.
  game.record->score = game.running_total;
  PutCallerOnTopTen(door, game.record->score);
  ShowTopTen(door, TopTenAsk::kShowAtOnce);
  ClearScreen(door.out);
}

void ToggleColour(Door& door) {
  door.live.colour = !door.live.colour;
  ClearScreen(door.out);
}

// One turn of the menu: rows cleared, title and prompt drawn, one choice;
// the caller's quit once chosen.
std::optional<CallEnd> MenuTurn(Door& door, GameState& game) {
  CheckCarrierEvent(door);
  // These are the rows puzzle play writes its score (3), pattern (5) and clues (7 to 11) on; the
  // title covers only rows 10 and 11 of them again.
  for (int row : {3, 5, 7, 8, 9, 10, 11}) ClrEol(door.out, row, 1, 0);
  ShowTitle(door);
  Display(door.out, "[^P^]lay [^H^]elp [^C^]olor [^B^]ulletin [^Q^]uit - Your Choice? > ",
          {.fg = 11, .row = kMenuRow, .centre = true, .markup = true});
  door.out.note.activity = "At the main menu";
  std::string choice = UpperCasePc(DoorInput(door, MenuInput()).text);
  if (choice == "P") {
    ClrEol(door.out, kMenuRow, 1, 0);
    ClearScreen(door.out);
    PlayPuzzles(door, game);
  } else if (choice == "H") {
    door.out.note.activity = "Reading the help";
    ShowGameHelp(door);
  } else if (choice == "C") {
    ToggleColour(door);
  } else if (choice == "B") {
    door.out.note.activity = "Reading the top ten";
    ShowBulletin(door, game);
  } else if (choice == "Q") {
    door.out.note.activity = "Leaving the game";
    return SaveScoreAndExit(door, game);
  } else {
    // An unknown or empty choice only wipes the prompt row, and the next turn asks again.
    ClrEol(door.out, kMenuRow, 1, 0);
  }
  return std::nullopt;
}

}  // namespace

void ShowTitle(Door& door) {
  Display(door.out, "Welcome to the Game of ^Vistrels^ " + TrimLeading(door.identity.version),
          {.fg = 14, .row = kTitleRow, .newline = true, .centre = true, .markup = true});
  for (const CreditLine& line : kCredits)
    Display(door.out, line.text,
            {.fg = line.colour, .row = line.row, .newline = true, .centre = true});
}

CallEnd RunMainMenu(Door& door, GameState& game) {
  for (;;) {
    if (std::optional<CallEnd> end = MenuTurn(door, game)) return *end;
  }
}

void SaveRunningTotal(Door& door, GameState& game) {
  // Only the difference is sent: with 500 stored and a running total of 680 it is 180. The
  // subtraction is done in 64 bits so that it cannot overflow.
  int64_t points = static_cast<int64_t>(game.running_total) - game.stored_score;
  // Counted as saved before the write: a write that fails is reported once,
  // not tried again by the save on the way out.
  game.stored_score = game.running_total;
  // Lives until the function returns, so the list update below still falls under the lock.
  ScoreFile scores(door.files());
  // Set before the write and cleared only after the list is updated; an exception in between
  // leaves the note standing.
  NoteTopTenPending(door, door.caller.user_name);
  int32_t total = scores.AddPoints(*game.record, points, game.running_total);
  // The total can exceed this run's own sum: if another node added 100 meanwhile, 500 and 180
  // become 780.
  game.running_total = game.stored_score = total;
  PutCallerOnTopTen(door, total);
  ClearTopTenPending(door);
}

CallEnd SaveScoreAndExit(Door& door, GameState& game) {
  // Comes first because the export reads its top ten from the score file.
  SaveRunningTotal(door, game);
  ExportAfterQuit(door);
  ShowTopTen(door, TopTenAsk::kAskFirst);
  ClearScreen(door.out);
  NewLines(door.out, 3);
  return {EndReason::kQuit};
}

}  // namespace vistrels
