// Scripted sessions of start-up, the main menu and the ways out.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_session.h"
#include "platform/text.h"

namespace vistrels::testing {
namespace {

TEST(MenuSession, ANewCallerIsAddedAtOnceAndTheMenuIsDrawn) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  session.Type("Q\rn");
  ASSERT_TRUE(session.Play());
  // No puzzle was played, so the zero shows that a caller gets a record without scoring.
  EXPECT_EQ(session.StoredScore("ANN LEE"), 0);
  TerminalScreen menu = session.CallerScreenAfter("uit - Your Choice? > ");
  EXPECT_NE(menu.RowText(10).find("Welcome to the Game of Vistrels v1.4"), std::string::npos);
  EXPECT_NE(menu.RowText(20).find("[P]lay [H]elp [C]olor [B]ulletin [Q]uit - Your Choice? >"),
            std::string::npos);
  for (int row : {11, 12, 14, 15, 17})
    EXPECT_NE(menu.RowText(row).find_first_not_of(' '), std::string::npos) << row;
  EXPECT_EQ(session.game_door.identity.title, "Vistrels");
  EXPECT_EQ(session.game_door.identity.base_name, "Wexlan");
}

TEST(MenuSession, AnUnknownChoiceOrEnterRedrawsTheMenu) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  session.Type("x\r\rQ\rn");
  ASSERT_TRUE(session.Play());
  // The first menu, one redraw for x and one for the bare Enter.
  EXPECT_EQ(session.TimesSent("Welcome to the Game of "), 3);
}

TEST(MenuSession, HelpFromTheMenuShowsThreePagesAndComesBack) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  // One Enter sends the h, the next three turn the help pages, and the menu then comes up a second
  // time.
  session.Type("h\r\r\r\rQ\rn");
  ASSERT_TRUE(session.Play());
  TerminalScreen page1 = session.CallerScreenAfter("other selections.");
  EXPECT_NE(page1.RowText(5).find("Play - This choice will bring you into the playfield"),
            std::string::npos);
  EXPECT_EQ(page1.RowText(3).find("\u250c\u2500\u2500"), 2u);  // the box's corner and edge
  EXPECT_NE(session.CallerScreenAfter("leave with").RowText(9).find("Color - This choice"),
            std::string::npos);
  EXPECT_EQ(session.TimesSent("Welcome to the Game of "), 2);
}

TEST(MenuSession, ColorTwiceReturnsToTheCallersOwnSetting) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  session.Type("C\rC\rQ\rn");
  ASSERT_TRUE(session.Play());
  EXPECT_TRUE(session.game_door.live.colour);
  // Between the two choices the menu went out without colours.
  TerminalScreen plain = session.CallerScreenAfter("uit - Your Choice? > ", 2);
  // find counts from 0 and At from 1, so + 1 would be the bracket and + 2 is the P inside it. That
  // letter is red in a coloured menu.
  EXPECT_EQ(plain.At(20, plain.RowText(20).find('[') + 2).fg, "default");
  TerminalScreen colour = session.CallerScreenAfter("uit - Your Choice? > ", 3);
  EXPECT_EQ(colour.At(20, colour.RowText(20).find('[') + 2).fg, "red");
}

TEST(MenuSession, ACallerWithoutAnsiIsTurnedAwayButKeepsRecordAndTopTen) {
  GameSession session;
  session.dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("ANN LEE"), 250}));
  session.CallRemotely("NEW CALLER", {"unused", "Y"}, /*answers_ansi=*/false);
  // Enter closes the notice and n declines the list; no menu choice is sent because the menu never
  // appears.
  session.Type("\rn");
  ASSERT_TRUE(session.Play());
  EXPECT_EQ(session.TimesSent("Must be ANSI Compatible to Enter this Program"), 1);
  EXPECT_EQ(session.TimesSent("Welcome to the Game of "), 0);
  EXPECT_EQ(session.StoredScore("NEW CALLER"), 0);
  EXPECT_EQ(session.StoredScore("ANN LEE"), 250);
  EXPECT_TRUE(session.dir.Exists("Wexlan.BUL"));
  EXPECT_EQ(session.TimesSent("Would you like to see the Top Ten List? [Y/n] > "), 1);
}

TEST(MenuSession, BulletinUpdatesTheTopTenButLeavesTheScoreFileAlone) {
  GameSession session;
  session.dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("ANN LEE"), 40}));
  session.CallRemotely("ANN LEE");
  std::string score_file_during_bulletin;
  session.hooked_wait.hook = [&] {
    // Reads the score file at the first wait after the list went out, while the bulletin is still
    // up. Once filled, the string is left alone, so later saves cannot change it.
    if (score_file_during_bulletin.empty() && session.TimesSent("Top Ten Scores") == 1)
      score_file_during_bulletin = session.dir.Read("wexlan.usr");
  };
  // A win with no clue, the bulletin, a second look at play, then quit. The guess adds 100 to the
  // stored 40, so the top ten has 140 while the score file still has 40.
  session.Type("P\rG\relvis presley\r\rQ\rB\r\rP\rQ\rQ\rn");
  ASSERT_TRUE(session.Play());
  EXPECT_EQ(score_file_during_bulletin, FormatScoreRecord({ScoreNameField("ANN LEE"), 40}));
  EXPECT_EQ(session.TopTen().scores[0], 140);
  // The first puzzle and the one dealt after the win both show 40, as the score line does not
  // change with the win itself. After the bulletin, play shows 140 once.
  EXPECT_EQ(session.TimesSent("Your score is > 40"), 2);
  EXPECT_EQ(session.TimesSent("Your score is > 140"), 1)
      << "the score line shows the total as it was at the bulletin";
  EXPECT_EQ(session.StoredScore("ANN LEE"), 140);
}

struct QuitCase {
  const char* answer;
  bool list_shown;
};

TEST(MenuSession, TheQuitQuestionShowsTheListUnlessTheAnswerIsN) {
  const QuitCase cases[] = {{"n", false}, {"N", false}, {"\r", true}, {"y", true}};
  for (const QuitCase& c : cases) {
    GameSession session;
    session.dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("ANN LEE"), 30}));
    session.CallRemotely("ANN LEE");
    // In the Enter case two Enters follow the one that sends Q: the first answers the question,
    // which counts as yes, and the second closes the list.
    session.Type(std::string("Q\r") + c.answer + "\r");
    ASSERT_TRUE(session.Play());
    EXPECT_EQ(session.TimesSent("Vistrels Top Ten Scores"), c.list_shown ? 1 : 0) << c.answer;
    EXPECT_EQ(session.TopTen().names[0], "Ann Lee") << "the top ten is updated either way";
  }
}

TEST(MenuSession, ALocalCallPlaysAtTheLocalKeyboard) {
  GameSession session;
  session.CallLocally();
  // Four wrong guesses use up the puzzle. The last guess is followed by three more Enters, for the
  // lost guess, the used-up notice and the answer notice, before play and the menu are left.
  session.Type("P\rG\rnobody\r\rG\rx\r\rG\ry\r\rG\rz\r\r\r\rQ\rQ\rn");
  ASSERT_TRUE(session.Play());
  EXPECT_TRUE(session.line.sent.empty());
  EXPECT_TRUE(session.LocalScreenShowed("Your Sysop decided to NOT show the Vistrel Name"));
  EXPECT_EQ(session.StoredScore("SysOp"), 0);
}

TEST(MenuSession, AConfigurationFileEndingAfterTheSkippedLineIsInputPastEnd) {
  GameSession session;
  // One game line where two are expected. With no game lines at all the game still runs and hides
  // the answer, but a file that stops after the first one is error 62.
  session.CallRemotely("ANN LEE", {"only this"}, /*answers_ansi=*/false);
  ASSERT_TRUE(session.Play());
  EXPECT_NE(session.dir.Read("TREVANE.ERR").find("#  62 "), std::string::npos);
  EXPECT_FALSE(session.dir.Exists("wexlan.usr"));
}

// A score file that cannot be written at Quit is reported once: the points
// are not tried again on the way out.
TEST(MenuSession, AScoreFileFailureAtQuitIsReportedOnce) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  session.hooked_wait.hook = [&session] {
    // After the win, swaps the score file for a directory of the same name with a file in it, so
    // the save at Quit fails. The Exists test keeps this to one run: a second remove would throw
    // on the non-empty directory.
    if (session.TimesSent("You just won") == 1 && !session.dir.Exists("wexlan.usr/x")) {
      std::filesystem::remove(session.dir.path() + "/wexlan.usr");
      session.dir.Write("wexlan.usr/x", "");
    }
  };
  session.Type("P\rG\relvis presley\r\rQ\rQ\r");
  ASSERT_TRUE(session.Play());
  std::vector<std::string> log = SplitLines(session.dir.Read("TREVANE.ERR"));
  // A second try at saving would add more lines to the log.
  ASSERT_EQ(log.size(), 2u);  // the error line and its words
  EXPECT_EQ(log[0].find("Trevane: ERROR # "), 0u);
  EXPECT_EQ(log[1].find("Trevane: could not "), 0u);
  EXPECT_EQ(session.TimesSent("Would you like to see the Top Ten List?"), 0);
}

// A run-time error in the call (the top ten's bulletin in a directory that
// is not there) ends it through the same way out: the drop file still goes
// back to the BBS, the log names the bulletin and the status the failure.
TEST(MenuSession, ARunTimeErrorInTheCallStillWritesTheDropFileBack) {
  GameSession session;
  session.CallRemotely("ANN LEE");
  std::string list = DefaultTopTenData("Wexlan");
  // The list's first line names its bulletin file. Just that line is swapped and the rest is kept
  // from the first CRLF on, so the failure comes from writing the bulletin, not from reading the
  // list.
  session.dir.Write("Wexlan.BUL", "NOWHERE\\Wexlan.BLT" + list.substr(list.find("\r\n")));
  session.hooked_wait.hook = [&session] {
    // Empties the drop file once the menu is up, so a name found in it afterwards must have been
    // written back by the door.
    if (session.TimesSent("Your Choice?") == 1) session.dir.Write("DOOR.SYS", "");
  };
  session.Type("B\r");
  ASSERT_TRUE(session.Play());
  std::string log = session.dir.Read("TREVANE.ERR");
  EXPECT_NE(log.find("ERROR #  76 "), std::string::npos);
  EXPECT_NE(log.find("\r\nTrevane: could not write " + session.dir.path() +
                     "/NOWHERE/Wexlan.BLT: No such file or directory (error 76)\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(session.dir.Read("DOOR.SYS").find("ANN LEE"), std::string::npos);
  EXPECT_FALSE(session.line.IsOpen());
  EXPECT_EQ(session.game_door.report.exit_status, kExitCallFailed);
}

struct EndCase {
  const char* what;
  std::function<void(GameSession&)> end_call;
  bool timed_out;
};

// Points won are kept however the call ends, and the top ten shows them
// as the score file does.
TEST(MenuSession, PointsWonSurviveACallThatEndsWithoutQuit) {
  const EndCase cases[] = {
      {"keyboard time-out", [](GameSession&) {}, true},
      {"time limit",
       [](GameSession& s) {
         s.hooked_wait.hook = [&s] {
           // Holds the end back until the win has gone out; an earlier end would leave no points
           // to keep.
           if (s.TimesSent("You just won") == 1 && s.line.NextInputAt() < 0)
             s.game_door.caller.time_allowed = 0;
         };
       },
       false},
      {"hang-up signal",
       [](GameSession& s) {
         s.game_door.call.end_signalled = [&s] {
           return s.TimesSent("You just won") == 1 && s.line.NextInputAt() < 0;
         };
       },
       false},
      {"carrier lost",
       [](GameSession& s) {
         s.hooked_wait.hook = [&s] {
           if (s.TimesSent("You just won") == 1 && s.line.NextInputAt() < 0) s.line.carrier = false;
         };
       },
       false},
      {"sysop's F8", [](GameSession& s) { s.terminal.PressExtended(0x42, 30); }, false},
  };
  for (const EndCase& c : cases) {
    GameSession session;
    session.CallRemotely("ANN LEE");
    // Two clues make the win worth 80. The 23 keys run from 5.0 s to 5.0 + 22 * 0.5 = 16 s, ahead
    // of the F8 at 30, and no Q follows, so something else has to end the call.
    session.Type("P\rC\rC\rG\relvis presley\r\r");
    c.end_call(session);
    ASSERT_TRUE(session.Play()) << c.what;
    // Just the first case may time out; in the others a zero here shows that the intended cause
    // ended the call.
    EXPECT_EQ(session.TimesSent("Keyboard timeout after"), c.timed_out ? 1 : 0) << c.what;
    EXPECT_EQ(session.StoredScore("ANN LEE"), 80) << c.what;
    EXPECT_EQ(session.TopTen().names[0], "Ann Lee") << c.what;
    EXPECT_EQ(session.TopTen().scores[0], 80) << c.what;
  }
}

// A local call has no line to lose, but a hang-up or termination signal
// still ends it through the exit that keeps the sysop's points.
TEST(MenuSession, ALocalCallEndedByASignalKeepsThePoints) {
  GameSession session;
  session.CallLocally();
  session.Type("P\rG\relvis presley\r");
  // Relies on the constructor's hook, which stores the local screen at each wait, so the signal
  // rises only once the win has been on that screen.
  session.game_door.call.end_signalled = [&session] {
    return session.LocalScreenShowed("You just won");
  };
  ASSERT_TRUE(session.Play());
  EXPECT_EQ(session.StoredScore("SysOp"), 100);
  EXPECT_EQ(session.TopTen().scores[0], 100);
}

// A top-ten list that cannot be read is set aside, and the sysop's log says so.
TEST(MenuSession, ADamagedTopTenIsSetAsideAndLogged) {
  GameSession session;
  session.dir.Write("Wexlan.BUL", "Wexlan.BLT\r\n 50 ,Ann\r\n");
  session.CallRemotely("ANN LEE");
  session.Type("Q\rn");
  ASSERT_TRUE(session.Play());
  EXPECT_EQ(session.dir.Read("Wexlan.BUL.bad"), "Wexlan.BLT\r\n 50 ,Ann\r\n");
  EXPECT_NE(
      session.dir.Read("TREVANE.ERR").find("Wexlan.BUL could not be read; kept as Wexlan.BUL.bad"),
      std::string::npos);
}

// A door killed between a caller's score and the top ten left its note: the
// next call, whoever it is, brings the top ten up to date.
TEST(MenuSession, TheNextCallFinishesATopTenUpdateAKillCutOff) {
  GameSession session;
  session.dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("ANN LEE"), 500}));
  // The score file already says 500 and the list still 400, which is the state between the two
  // writes. Nine empty places fill the list up to ten.
  std::string list = "Wexlan.BLT\r\n400,Ann Lee\r\n";
  for (int place = 2; place <= 10; ++place) list += "0,NO NAME\r\n";
  session.dir.Write("Wexlan.BUL", list);
  std::string note = "ANN LEE";
  // The note is a fixed 64 bytes: the name, then zero bytes. Finishing the update blanks it in
  // place rather than deleting it, as the last check shows.
  note.resize(64, '\0');
  session.dir.Write("Wexlan.BUL.pending", note);
  session.CallRemotely("BOB SMITH");
  session.Type("Q\rn");
  ASSERT_TRUE(session.Play());
  EXPECT_EQ(session.TopTen().names[0], "Ann Lee");
  EXPECT_EQ(session.TopTen().scores[0], 500);
  EXPECT_EQ(session.dir.Read("Wexlan.BUL.pending"), std::string(64, '\0'));
}

}  // namespace
}  // namespace vistrels::testing
