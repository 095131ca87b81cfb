// One puzzle played: the masked answer, the clues, the guesses and the
// answer shown at the end.
#include "game/puzzle_play.h"

#include <algorithm>
#include <array>

#include "display/display.h"
#include "display/screen_helpers.h"
#include "door/door_input.h"
#include "door/watchdogs.h"
#include "game/game_help.h"
#include "platform/text.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

// Plays puzzles one after another, each as a series of turns that read a choice and act on it.
// StartPuzzle draws a puzzle and resets the clue and guess counts, then PlayTurn runs until its
// Turn value asks for a new puzzle or for the menu. The number of clues shown sets what a right
// guess earns, and the points go into running_total in GameState, not to a file. Every message has
// a fixed row, which is cleared by the code that is done with it.
constexpr int kScoreRow = 3, kPatternRow = 5, kFirstClueRow = 7, kGuessesRow = 13, kGuessRow = 15,
              kWrongRow = 17, kNoticeRow = 18, kMenuRow = 20;
constexpr int kLeftColumn = 19;
// Indexed by clues shown less one. The labels below repeat these amounts as text, so both tables
// must change together.
constexpr std::array<int, kCluesPerPuzzle> kPoints = {100, 80, 60, 40, 20};
constexpr std::array<const char*, kCluesPerPuzzle> kClueLabels = {
    "Worth 100 Points - Clue ^1^ > ", "Worth  80 Points - Clue ^2^ > ",
    "Worth  60 Points - Clue ^3^ > ", "Worth  40 Points - Clue ^4^ > ",
    "Worth  20 Points - Clue ^5^ > "};

// kAgain stays with the current puzzle, kNewPuzzle ends the inner loop of PlayPuzzles so that
// another is drawn, and kLeave returns to the main menu.
enum class Turn { kAgain, kNewPuzzle, kLeave };

// Only printable ASCII that is neither letter nor digit passes, so "DR. NO" becomes "**. **" in
// MaskName.
bool ShownInPattern(unsigned char c) {
  if (c < 32 || c > 126 || c == '"' || c == '*') return false;
  bool digit = c >= '0' && c <= '9';
  bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return !digit && !letter;
}

void ClearRow(Door& door, int row) { ClrEol(door.out, row, 1, 0); }

enum class NoticeStyle { kSteady, kBlinking };

// A centred notice on its row, a key, and the row cleared again.
void Notice(Door& door, std::string_view text, int row, NoticeStyle style) {
  Display(door.out, text,
          {.fg = 15,
           .blink = style == NoticeStyle::kBlinking,
           .row = row,
           .newline = true,
           .centre = true});
  PressEnter(door);
  ClearRow(door, row);
}

void ShowScoreAndMenu(Door& door, const GameState& game) {
  ClearRow(door, kMenuRow);
  ClearRow(door, kScoreRow);
  Display(door.out, "Your score is > ^" + std::to_string(game.record->score) + "^",
          {.fg = 10, .row = kScoreRow, .newline = true, .centre = true, .markup = true});
  Display(door.out, "[^C^]lue [^G^]uess [^H^]elp [^Q^]uit to Menu - Your Choice? > ",
          {.fg = 14, .row = kMenuRow, .centre = true, .markup = true});
}

void ShowNextClue(Door& door, GameState& game) {
  // Also keeps the index below inside the label and clue arrays, whose last valid index is
  // kCluesPerPuzzle less one.
  if (game.clue_count >= static_cast<int16_t>(kCluesPerPuzzle)) {
    Display(door.out, "No more ^Clues^, you MUST ^Guess^ or ^Quit^ now!",
            {.fg = 15, .row = kNoticeRow, .newline = true, .centre = true, .markup = true});
    PressEnter(door);
    ClearRow(door, kNoticeRow);
    return;
  }
  // The count before this clue is the index of the clue: 0 puts the first on row 7, and 4 puts the
  // fifth on row 11.
  size_t k = static_cast<size_t>(game.clue_count);
  Display(door.out, std::string(kClueLabels[k]) + "{" + game.puzzle.clues[k] + "{",
          {.fg = 11,
           .row = kFirstClueRow + static_cast<int>(k),
           .column = kLeftColumn,
           .markup = true});
  ++game.clue_count;
}

Turn RightGuess(Door& door, GameState& game) {
  ClearRow(door, kGuessesRow);
  ClearRow(door, kGuessRow);
  // Must be read before clue_count is reset below, since a count of 0 would always give 100.
  int points = PointsFor(game.clue_count);
  Display(door.out, "You just won: > " + std::to_string(points) + " Points!",
          {.fg = 12, .blink = true, .row = kNoticeRow, .centre = true});
  // Counted before the pause, so a caller who hangs up at it keeps them.
  game.running_total = AddClamped(game.running_total, points);
  PressEnter(door);
  game.clue_count = 0;
  ClearRow(door, kNoticeRow);
  return Turn::kNewPuzzle;
}

Turn WrongGuess(Door& door, GameState& game) {
  Notice(door, "Sorry, but no Points this time!", kWrongRow, NoticeStyle::kBlinking);
  // Tested before the count goes down, which gives the extra guess: three wrong guesses take 3 to
  // 0, and the fourth finds 0 and loses the puzzle.
  if (game.guesses_left == 0) {
    Notice(door, "You used up all your guesses for this Vistrel Name!", kWrongRow,
           NoticeStyle::kBlinking);
    ClearRow(door, kGuessesRow);
    ClearRow(door, kGuessRow);
    game.guesses_left = kGuessAllowance;
    // Has to run before the next StartPuzzle, which replaces the answer it may show.
    RevealAnswer(door, game);
    return Turn::kNewPuzzle;
  }
  --game.guesses_left;
  ClearRow(door, kGuessesRow);
  ClearRow(door, kGuessRow);
  return Turn::kAgain;
}

Turn TakeGuess(Door& door, GameState& game) {
  Display(door.out, "Guesses Left are > `" + std::to_string(game.guesses_left) + "`",
          {.fg = 14, .row = kGuessesRow, .column = kLeftColumn, .markup = true});
  Display(door.out, "Your Guess? > ",
          {.fg = 14, .row = kGuessRow, .column = kLeftColumn, .markup = true});
  door.out.note.activity = "Guessing a name";
  // Case and trailing blanks do not matter, but leading blanks and punctuation do, because the
  // comparison is exact. An empty entry is compared like any other.
  std::string guess = UpperCasePc(TrimTrailing(DoorInput(door, GuessInput()).text));
  return guess == game.puzzle.answer ? RightGuess(door, game) : WrongGuess(door, game);
}

Turn PlayTurn(Door& door, GameState& game) {
  CheckCarrierEvent(door);
  ShowScoreAndMenu(door, game);
  door.out.note.activity = "Playing a puzzle";
  std::string choice = UpperCasePc(DoorInput(door, MenuInput()).text);
  if (choice == "C") {
    ShowNextClue(door, game);
    return Turn::kAgain;
  }
  if (choice == "G") return TakeGuess(door, game);
  if (choice == "H") {
    ShowGameHelp(door);
    // The help has cleared the pattern and clues off the screen, so play goes on with a newly
    // drawn puzzle; the current one ends without points or a reveal.
    return Turn::kNewPuzzle;
  }
  return choice == "Q" ? Turn::kLeave : Turn::kAgain;
}

}  // namespace

std::string MaskName(std::string_view text) {
  std::string pattern(text);
  for (char& c : pattern)
    if (!ShownInPattern(static_cast<unsigned char>(c))) c = '*';
  return pattern;
}

int PointsFor(int clue_count) {
  if (clue_count < 1) return kPoints.front();
  // The count is capped, then turned into an index: 3 clues give index 2 and 60 points, and
  // anything above 5 gives 20.
  return kPoints[static_cast<size_t>(std::min(clue_count, static_cast<int>(kCluesPerPuzzle))) - 1];
}

bool StartPuzzle(Door& door, GameState& game) {
  ClearRow(door, kPatternRow);
  for (int row = kFirstClueRow; row < kFirstClueRow + static_cast<int>(kCluesPerPuzzle); ++row)
    ClearRow(door, row);
  // When nothing is drawn, the previous puzzle and counts in the game state stay as they were;
  // only the rows have been cleared.
  std::optional<Puzzle> puzzle = DrawPuzzle(door);
  if (!puzzle) {
    Notice(door, "Sorry, there are no Vistrel Names to play yet!", kNoticeRow,
           NoticeStyle::kSteady);
    return false;
  }
  game.puzzle = std::move(*puzzle);
  game.clue_count = 0;
  game.guesses_left = kGuessAllowance;
  game.pattern = MaskName(game.puzzle.answer);
  Display(door.out, "The ^Vistrel^ Name is: > " + game.pattern,
          {.fg = 12, .row = kPatternRow, .newline = true, .centre = true, .markup = true});
  return true;
}

void PlayPuzzles(Door& door, GameState& game) {
  // A false return means the caller has already been told, so the loop simply ends.
  while (StartPuzzle(door, game)) {
    Turn turn = Turn::kAgain;
    while (turn == Turn::kAgain) turn = PlayTurn(door, game);
    if (turn == Turn::kLeave) return;
  }
}

void RevealAnswer(Door& door, const GameState& game) {
  // The text built here lives until Notice returns, key press included, so passing it as a view is
  // sound.
  Notice(door,
         game.show_answer ? "The Vistrel was: > " + Trim(game.puzzle.answer)
                          : std::string("Your Sysop decided to NOT show the Vistrel Name"),
         kNoticeRow, NoticeStyle::kSteady);
}

}  // namespace vistrels
