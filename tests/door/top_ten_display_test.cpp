#include "door/top_ten_display.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    f.dir.Write("WEXLAN.BUL", "WEXLAN.TXT\r\nmore of the data file\r\n");
    f.dir.Write("WEXLAN.TXT", Bulletin(14));
  }
  DoorFixture f;
};

struct AskCase {
  TopTenAsk ask;
  std::string answer;  // the caller's key for the question, if asked
  bool asked;
  bool listed;
};

class ShowTopTenAskTest : public ShowTopTenTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(ShowTopTenAskTest, AsksOnlyWhenToldAndOnlyNSkipsTheList) {
  const AskCase& c = GetParam();
  f.line.Receive(c.answer + "x");  // "x" answers the closing PressEnter
  ShowTopTen(f.door, c.ask);
  std::string sent = f.TakeSent();
  EXPECT_EQ(sent.find(std::string(16, ' ') + kQuestion) != std::string::npos, c.asked);
  EXPECT_EQ(sent.find("\x1b[1;31;40m1. ^Bob^ Jones") != std::string::npos, c.listed)
      << "place 1 in light red, markers shown as they are";
}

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
  f.dir.Write("WEXLAN.BUL", "WEXLAN.TX");
  f.line.Receive("yx");
  ShowTopTen(f.door, TopTenAsk::kAskFirst);
  EXPECT_FALSE(f.dir.Exists("WEXLAN.BUL"));
  std::string sent = f.TakeSent();
  EXPECT_NE(sent.find("Sorry, couldn't find the Top Ten List!"), std::string::npos);
  EXPECT_NE(sent.find('\a'), std::string::npos);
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

}  // namespace
}  // namespace vistrels::testing
