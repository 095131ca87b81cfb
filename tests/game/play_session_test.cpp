// Scripted sessions of puzzle play: the real entry point on the fakes.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_session.h"

namespace vistrels::testing {
namespace {

// Leave play, leave the menu, decline the top ten.
constexpr const char* kQuitAll = "Q\rQ\rn";

TEST(PlaySession, ANewCallerWinsAfterTheFirstClue) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  // The first Enter after the name sends the guess and the second closes the win notice.
  session.Type("P\rC\rG\relvis presley\r\r");
  session.Type(kQuitAll);
  ASSERT_TRUE(session.Play());

  TerminalScreen won = session.CallerScreenAfter("You just won: > 100 Points!");
  EXPECT_NE(won.RowText(5).find("The Vistrel Name is: > ***** *******"), std::string::npos);
  // The line starts at offset 18 and the clue 28 characters later, at offset 46, which is column
  // 47 for the At call below. The blanks at the end show that nothing follows the clue.
  EXPECT_EQ(won.RowText(7).substr(18, 37), "Worth 100 Points - Clue 1 > SINGER   ");
  EXPECT_EQ(won.At(7, 47).fg, "brown");  // the clue in yellow: bold brown
  EXPECT_NE(won.RowText(18).find("You just won: > 100 Points!"), std::string::npos);
  // Blinking (the terminal emulator keeps no blink, so the bytes tell).
  EXPECT_NE(session.line.sent.find("\x1b[5;31;40mYou just won"), std::string::npos);
  EXPECT_EQ(session.StoredScore("ANN LEE"), 100);
  EXPECT_EQ(session.TopTen().names[0], "Ann Lee");
  EXPECT_EQ(session.TopTen().scores[0], 100);
}

// A name is shown to every other caller: the control bytes of one a drop
// file gives never reach their terminals, nor the files the BBS shows.
TEST(PlaySession, AControlByteInTheCallersNameReachesNoOtherCaller) {
  GameSession session;
  // ESC and BEL are dropped from the name, but the printable [2J stays as plain text that no
  // terminal acts on.
  session.CallRemotely("EVIL\x1b[2JX\a SMITH");
  session.Type("P\rC\rG\relvis presley\r\r");
  session.Type("Q\rQ\ry\r");
  ASSERT_TRUE(session.Play());
  EXPECT_EQ(session.game_door.caller.user_name, "EVIL[2JX SMITH");
  EXPECT_EQ(session.StoredScore("EVIL[2JX SMITH"), 100);
  // A letter after a non-letter is a capital, so J keeps its case after the 2 while the X behind
  // it does not.
  EXPECT_EQ(session.TopTen().names[0], "Evil[2Jx Smith");
  for (const char* file : {"Wexlan.BUL", "Wexlan.BLT", "WexlanG.BLT"}) {
    std::string bytes = session.dir.Read(file);
    EXPECT_NE(bytes.find("Evil[2Jx Smith"), std::string::npos) << file;
    EXPECT_EQ(bytes.find("Evil\x1b"), std::string::npos) << file;
    EXPECT_EQ(bytes.find('\a'), std::string::npos) << file;
  }
  // The stream holds ESC bytes from the door's own colours, so the check looks for one right
  // behind the start of the name.
  EXPECT_EQ(session.line.sent.find("Evil\x1b"), std::string::npos) << "the top ten as shown";
  EXPECT_GT(session.TimesSent("Evil[2Jx Smith"), 0);
}

TEST(PlaySession, AReturningCallerWinsTwentyAfterTheFifthClue) {
  GameSession session;
  session.dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("ANN LEE"), 500}));
  session.CallRemotely("ANN LEE");
  // Five clues bring the prize down to 20, and the blanks after the guess do no harm: 500 + 20 =
  // 520.
  session.Type("P\rC\rC\rC\rC\rC\rG\rELVIS PRESLEY  \r\r");
  session.Type(kQuitAll);
  ASSERT_TRUE(session.Play());

  TerminalScreen won = session.CallerScreenAfter("You just won: > 20 Points!");
  EXPECT_NE(won.RowText(3).find("Your score is > 500"), std::string::npos);
  EXPECT_NE(won.RowText(11).find("Worth  20 Points - Clue 5 > THE KING"), std::string::npos);
  EXPECT_EQ(session.StoredScore("ANN LEE"), 520);
  // Still one record: the new score replaced the old one and was not appended.
  EXPECT_EQ(session.dir.Read("wexlan.usr").size(), kScoreRecordSize);
}

TEST(PlaySession, AGuessBeforeAnyClueWinsTheMostPoints) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  session.Type("P\rG\rElvis Presley\r\r");
  session.Type(kQuitAll);
  ASSERT_TRUE(session.Play());
  // With no clue shown the prize is 100, the same as after one clue, and the guess matches in
  // mixed case.
  EXPECT_EQ(session.TimesSent("You just won: > 100 Points!"), 1);
  EXPECT_EQ(session.StoredScore("ANN LEE"), 100);
}

TEST(PlaySession, ANearMissLoses) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  // A leading blank, a missing blank: both wrong.
  session.Type("P\rG\r Elvis Presley\r\rG\rElvisPresley\r\r");
  session.Type(kQuitAll);
  ASSERT_TRUE(session.Play());
  // Two losses leave two guesses, so the used-up notices do not come up and the script needs no
  // Enters for them.
  EXPECT_EQ(session.TimesSent("Sorry, but no Points this time!"), 2);
  EXPECT_EQ(session.StoredScore("ANN LEE"), 0);
}

struct RevealCase {
  const char* what;
  std::vector<std::string> game_lines;
  bool shown;
};

TEST(PlaySession, FourWrongGuessesLoseThePuzzleAndTheOptionDecidesTheAnswer) {
  const RevealCase cases[] = {
      {"option y", {"unused", "yes please"}, true},
      {"option N", {"unused", "N"}, false},
      {"empty option", {"unused", ""}, false},
      {"no option lines", {}, false},
  };
  for (const RevealCase& c : cases) {
    GameSession session;
    session.CallRemotely("ANN LEE", c.game_lines);
    session.Type("P\r");
    // Each round is G and Enter, the guess and Enter, then Enter to close the notice; four rounds
    // bring the count down to 0.
    for (int guess = 0; guess < 4; ++guess) session.Type("G\rnobody\r\r");
    session.Type("\r\r");  // the used-up notice and the answer notice
    session.Type(kQuitAll);
    ASSERT_TRUE(session.Play()) << c.what;

    // Each text is 20 characters long, so substr(18, 20) checks both the count and that the line
    // starts in column 19.
    for (const char* left : {"Guesses Left are > 3", "Guesses Left are > 2", "Guesses Left are > 1",
                             "Guesses Left are > 0"})
      EXPECT_EQ(session.CallerScreenAfter(left).RowText(13).substr(18, 20), left) << c.what;
    EXPECT_EQ(session.TimesSent("Sorry, but no Points this time!"), 4) << c.what;
    TerminalScreen used_up =
        session.CallerScreenAfter("You used up all your guesses for this Vistrel Name!");
    EXPECT_NE(used_up.RowText(17).find("You used up all your guesses"), std::string::npos);
    EXPECT_EQ(session.TimesSent("The Vistrel was: > Elvis Presley"), 0)
        << "answers are upper-cased";
    EXPECT_EQ(session.TimesSent("The Vistrel was: > ELVIS PRESLEY"), c.shown ? 1 : 0) << c.what;
    EXPECT_EQ(session.TimesSent("Your Sysop decided to NOT show the Vistrel Name"), c.shown ? 0 : 1)
        << c.what;
    // The clue file has one record, so the next puzzle is the same one again; the second name line
    // shows that it was dealt.
    EXPECT_EQ(session.TimesSent("The Vistrel Name is: > "), 2) << "a new puzzle follows";
  }
}

TEST(PlaySession, TheSixthClueOnlyTellsTheCallerToGuess) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  session.Type("P\rC\rC\rC\rC\rC\rC\r\r");
  session.Type(kQuitAll);
  ASSERT_TRUE(session.Play());
  // The first "Press (" belongs to the notice for the sixth clue, as the five real clues ask for
  // no extra Enter.
  TerminalScreen screen = session.CallerScreenAfter("Press (");
  std::string row18 = screen.RowText(18);
  EXPECT_NE(row18.find("No more Clues, you MUST Guess or Quit now!"), std::string::npos);
  // Clue n sits on row n + 6, so the five clues fill rows 7 to 11.
  for (int row = 7; row <= 11; ++row)
    EXPECT_NE(screen.RowText(row).find("Points - Clue " + std::to_string(row - 6)),
              std::string::npos);
  EXPECT_NE(screen.RowText(11).find("THE KING"), std::string::npos);
}

TEST(PlaySession, HelpFromPlayDrawsANewPuzzleAfterThePages) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  // One Enter sends the H and three more go through the pages.
  session.Type("P\rC\rH\r\r\r\r");
  session.Type(kQuitAll);
  ASSERT_TRUE(session.Play());
  TerminalScreen page3 = session.CallerScreenAfter("do come back soon!");
  EXPECT_NE(page3.RowText(10).find("Quit - This choice will return you to your Host BBS"),
            std::string::npos);
  EXPECT_EQ(page3.At(10, 40).bg, "red");
  EXPECT_EQ(session.TimesSent("Name is: > "), 2);
  TerminalScreen after = session.CallerScreenAfter("Name is: > ", 2);
  // Clue 1 was on row 7 before the help; a newly dealt puzzle starts with no clues shown.
  EXPECT_EQ(after.RowText(7).find("Clue"), std::string::npos) << "the old clue is gone";
}

TEST(PlaySession, AnEmptyClueFileSendsTheCallerBackToTheMenu) {
  GameSession session;
  // Replaces the constructor's clues with an empty file, which is no error: P gives a notice and
  // the menu comes back. A missing file ends the call instead.
  session.WriteClues({});
  session.CallRemotely("ANN LEE");
  session.Type("P\r\rQ\rn");
  ASSERT_TRUE(session.Play());
  TerminalScreen sorry =
      session.CallerScreenAfter("Sorry, there are no Vistrel Names to play yet!");
  EXPECT_NE(sorry.RowText(18).find("Sorry, there are no Vistrel Names to play yet!"),
            std::string::npos);
  EXPECT_EQ(session.TimesSent("Welcome to the Game of "), 2);
}

// Found at start-up, not when the caller first presses P.
TEST(PlaySession, AMissingClueFileStopsTheCallAtStartUp) {
  GameSession session;
  // The constructor wrote this file, so it has to be removed again.
  std::filesystem::remove(session.dir.path() + "/data.inf");
  session.CallRemotely("ANN LEE");
  session.Type("P\r");
  ASSERT_TRUE(session.Play());
  EXPECT_NE(session.dir.Read("TREVANE.ERR").find("#  53 "), std::string::npos);
  EXPECT_EQ(session.TimesSent("Welcome to the Game of "), 0);
  ASSERT_EQ(session.told.size(), 1u);
  // The expected path is built from the current directory at this point, so the match holds only
  // while that is the session's own directory.
  EXPECT_EQ(session.told[0], "vistrels: clue database " + std::filesystem::current_path().string() +
                                 "/data.inf: File not found (error 53)");
  EXPECT_EQ(session.game_door.report.exit_status, kExitGameFiles);
}

TEST(PlaySession, ACallThatRanExitsWithStatusZero) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  session.Type("Q\rn");
  ASSERT_TRUE(session.Play());
  EXPECT_EQ(session.game_door.report.exit_status, kExitCallRan);
  // told is filled through tell_sysop, so an ordinary call must leave it empty.
  EXPECT_TRUE(session.told.empty());
}

}  // namespace
}  // namespace vistrels::testing
