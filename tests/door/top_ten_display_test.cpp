/*
 * Shows the Top Ten list to a simulated caller and checks the bytes sent, either raw or replayed
 * on a terminal. ShowTopTen may ask first, then finds the bulletin through the first line of the
 * data file, or through the path held by the door when there is no data file. It shows fourteen
 * lines and waits for a key, so the tests queue the answers before calling it. Other cases cover a
 * data file too small to use, a bulletin that is too short, a board's own list and the list of all
 * boards together.
 */
#include "door/top_ten_display.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bulletin/top_ten_data.h"
#include "support/harness.h"
#include "support/pyte_screen.h"

namespace vistrels::testing {
namespace {

const char kQuestion[] = "Would you like to see the Top Ten List? [Y/n] > ";

// The fourteen lines of a plain bulletin; place 1 holds a marker pair.
std::string Bulletin(int lines) {
  std::string text;
  for (int line = 1; line <= lines; ++line)
    text += (line == 4 ? std::string("1. ^Bob^ Jones") : "line " + std::to_string(line)) + "\r\n";
  return text;
}

class ShowTopTenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.MakeRemoteCall();
    f.door.caller.door_start_minute = 600;  // the clock starts at 10:00
    f.door.identity = {"Vistrels", " Wexlan ", " v1.4"};
    // The first line names the bulletin to show; the rest only makes it look like a longer file.
    f.dir.Write("WEXLAN.BUL", "WEXLAN.TXT\r\nmore of the data file\r\n");
    f.dir.Write("WEXLAN.TXT", Bulletin(14));
  }
  DoorFixture f;
};

// How the list is called for and answered, and whether the question and the list must appear.
struct AskCase {
  TopTenAsk ask;
  std::string answer;  // the caller's key for the question, if asked
  bool asked;
  bool listed;
};

class ShowTopTenAskTest : public ShowTopTenTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(ShowTopTenAskTest, AsksOnlyWhenToldAndOnlyNSkipsTheList) {
  const AskCase& c = GetParam();
  // Keys are taken in order: with an answer, the question gets it and the pause gets the "x";
  // without one, the "x" is there for the pause alone.
  f.line.Receive(c.answer + "x");  // "x" answers the closing PressEnter
  ShowTopTen(f.door, c.ask);
  std::string sent = f.TakeSent();
  // Compared with the flag, so a question that appears when it should not fails as well. The
  // sixteen blanks put it at column 17.
  EXPECT_EQ(sent.find(std::string(16, ' ') + kQuestion) != std::string::npos, c.asked);
  EXPECT_EQ(sent.find("\x1b[1;31;40m1. ^Bob^ Jones") != std::string::npos, c.listed)
      << "place 1 in light red, markers shown as they are";
}

// Enter takes the default, which is yes, and an unrelated key such as "q" counts as yes too.
INSTANTIATE_TEST_SUITE_P(Answers, ShowTopTenAskTest,
                         ::testing::Values(AskCase{TopTenAsk::kShowAtOnce, "", false, true},
                                           AskCase{TopTenAsk::kAskFirst, "n", true, false},
                                           AskCase{TopTenAsk::kAskFirst, "N", true, false},
                                           AskCase{TopTenAsk::kAskFirst, "\r", true, true},
                                           AskCase{TopTenAsk::kAskFirst, "q", true, true}));

TEST_F(ShowTopTenTest, LinesComeInTheColoursOfTheColourBulletin) {
  f.line.Receive("x");
  ShowTopTen(f.door, TopTenAsk::kShowAtOnce);
  TerminalScreen caller = RenderInTerminal(f.TakeSent());
  struct Row {
    int row;
    // The terminal calls colour 33 "brown"; together with bold it is yellow. Rows 5 and 13 stand
    // for the run of cyan rows between the heading and the last line.
    std::string colour;
  } rows[] = {{1, "white"}, {2, "green"}, {3, "brown"}, {4, "red"},
              {5, "cyan"},  {13, "cyan"}, {14, "brown"}};  // all bright
  for (const Row& r : rows) {
    EXPECT_EQ(caller.At(r.row, 1).fg, r.colour) << r.row;
    EXPECT_TRUE(caller.At(r.row, 1).bold) << r.row;
  }
  EXPECT_EQ(caller.RowText(4).substr(0, 14), "1. ^Bob^ Jones");
}

TEST_F(ShowTopTenTest, DataFileBelowTenBytesIsRemovedAndTheCallerTold) {
  // Nine bytes, one below the limit of ten.
  f.dir.Write("WEXLAN.BUL", "WEXLAN.TX");
  // The "y" answers the question, the "x" the pause after the message.
  f.line.Receive("yx");
  ShowTopTen(f.door, TopTenAsk::kAskFirst);
  EXPECT_FALSE(f.dir.Exists("WEXLAN.BUL"));
  std::string sent = f.TakeSent();
  EXPECT_NE(sent.find("Sorry, couldn't find the Top Ten List!"), std::string::npos);
  EXPECT_NE(sent.find('\a'), std::string::npos);
  // WEXLAN.TXT is still there from SetUp, but it must not be shown once its data file is rejected.
  EXPECT_EQ(sent.find("line 1"), std::string::npos);
}

TEST_F(ShowTopTenTest, WithoutADataFileTheKnownBulletinPathIsUsed) {
  std::filesystem::remove(f.dir.path() + "/WEXLAN.BUL");
  f.dir.Write("OTHER.TXT", Bulletin(14));
  f.door.plain_bulletin_path = "OTHER.TXT";
  f.line.Receive("x");
  ShowTopTen(f.door, TopTenAsk::kShowAtOnce);
  EXPECT_NE(f.TakeSent().find("line 14"), std::string::npos);
}

TEST_F(ShowTopTenTest, ShortBulletinEndsTheProgramAfterShowingWhatItHas) {
  f.dir.Write("WEXLAN.TXT", Bulletin(13));
  EXPECT_TRUE(f.RunToEnd([&] { ShowTopTen(f.door, TopTenAsk::kShowAtOnce); }));
  EXPECT_NE(f.dir.Read("TREVANE.ERR").find("ERROR #  62 "), std::string::npos);
  std::string sent = f.TakeSent();
  size_t first_clear = sent.find("\x1b[2J");
  size_t list_clear = sent.find("\x1b[2J", first_clear + 1);
  size_t last_line = sent.find("line 13");
  ASSERT_NE(list_clear, std::string::npos) << "the screen is cleared again for the list";
  ASSERT_NE(last_line, std::string::npos) << "the lines read went out before the failure";
  EXPECT_GT(last_line, list_clear);
}

// A data file with one real entry in place 1. The fill comes first, since it would otherwise
// overwrite that name.
std::string DataFile(int32_t score, const std::string& name) {
  TopTenList list;
  list.bulletin_path = "Wexlan.BLT";
  list.names.fill("NO NAME");
  list.scores[0] = score;
  list.names[0] = name;
  return FormatTopTenData(list);
}

TEST_F(ShowTopTenTest, ATaggedCallerIsShownTheBoardsOwnList) {
  f.dir.Write("boards/GM/Wexlan.BUL", "GOLD.TXT\r\nmore of the data file\r\n");
  f.dir.Write("boards/GM/GOLD.TXT", "line 1\r\nline 2\r\nline 3\r\n1. Gold Player\r\n" +
                                        Bulletin(14).substr(Bulletin(4).size()));
  // The tag picks the directory under boards; without it the WEXLAN.BUL from SetUp would be shown.
  f.door.caller.board_tag = "GM";
  f.line.Receive("x");
  ShowTopTen(f.door, TopTenAsk::kShowAtOnce);
  TerminalScreen caller = RenderInTerminal(f.TakeSent());
  EXPECT_EQ(caller.RowText(4).substr(0, 14), "1. Gold Player");
}

// Every board's list at once: the tag of each board's caller in the column
// after the name, the scores where the bulletin has them.
TEST_F(ShowTopTenTest, TheAllBoardsListTagsEachCallerWithTheBoard) {
  // The scores are spread over the three files out of order, so the list has to merge and sort
  // them: 500, 400, 300. This file belongs to no board, so its entry gets a blank tag.
  f.dir.Write("WEXLAN.BUL", DataFile(300, "Bob Jones"));
  f.dir.Write("boards/GM/Wexlan.BUL", DataFile(500, "John Smith"));
  f.dir.Write("boards/DP/Wexlan.BUL", DataFile(400, "John Smith"));
  f.door.settings.top_ten = TopTenScope::kAllBoards;
  f.line.Receive("x");
  ShowTopTen(f.door, TopTenAsk::kShowAtOnce);
  TerminalScreen caller = RenderInTerminal(f.TakeSent());
  // Position 28 is column 29, which centres the 23 characters on 80 columns.
  EXPECT_EQ(caller.RowText(1).find("Vistrels Top Ten Scores"), 28u);
  // John Smith stands here twice on purpose: the same name from two boards stays two entries, told
  // apart by the tag.
  struct Place {
    std::string name, tag, score;  // from columns 15, 48 and 57
  } places[] = {{"John Smith", "GM", "500"},
                {"John Smith", "DP", "400"},
                {"Bob Jones ", "  ", "300"},
                {"NO NAME   ", "  ", "  0"}};
  // Places start at row 4, so place 1 is on row 4 and the first unused place, the fourth, on row
  // 7.
  for (int i = 0; i < 4; ++i) {
    std::string row = caller.RowText(4 + i);
    EXPECT_EQ(row.substr(11, 3), std::to_string(i + 1) + ". ") << row;
    EXPECT_EQ(row.substr(14, 10), places[i].name) << row;
    EXPECT_EQ(row.substr(47, 2), places[i].tag) << row;
    // The score is set to the right in ten columns: seven blanks and three characters, so "0" is
    // padded to "  0".
    EXPECT_EQ(row.substr(56, 10), std::string(7, ' ') + places[i].score) << row;
  }
  EXPECT_EQ(caller.At(4, 1).fg, "red");
  EXPECT_FALSE(f.dir.Exists("boards/GM/Wexlan.BLT")) << "nothing written for the screen";
}

}  // namespace
}  // namespace vistrels::testing
