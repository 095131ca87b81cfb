// One set of game files a tag names: the game directory's own as ever
// without one, a board's space with one, the top ten kept apart.
#include "bulletin/game_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bulletin/top_ten.h"
#include "platform/errors.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

TEST(GameFilesFor, NoTagIsTheGameDirectoryAsEver) {
  GameFiles files = GameFilesFor("", " Wexlan ");
  EXPECT_EQ(files.board_tag, "");
  EXPECT_EQ(files.directory, "");
  EXPECT_EQ(files.score_file, "wexlan.usr");
  EXPECT_EQ(files.top_ten_data, "Wexlan.BUL");
  EXPECT_EQ(files.top_ten_pending, "Wexlan.BUL.pending");
  EXPECT_EQ(files.Bulletin("Wexlan.BLT"), "Wexlan.BLT");
}

TEST(GameFilesFor, ATagIsItsBoardsSpace) {
  GameFiles files = GameFilesFor("gm", "Wexlan");
  EXPECT_EQ(files.board_tag, "GM");
  EXPECT_EQ(files.score_file, "boards/GM/wexlan.usr");
  EXPECT_EQ(files.top_ten_data, "boards/GM/Wexlan.BUL");
  EXPECT_EQ(files.top_ten_pending, "boards/GM/Wexlan.BUL.pending");
  EXPECT_EQ(files.Bulletin("Wexlan.BLT"), "boards/GM/Wexlan.BLT");
  EXPECT_EQ(files.Bulletin("/srv/bbs/TOPTEN.BLT"), "/srv/bbs/TOPTEN.BLT") << "the sysop's place";
  EXPECT_EQ(files.Bulletin("C:\\BBS\\TOPTEN.BLT"), "C:\\BBS\\TOPTEN.BLT");
}

TEST(GameFilesFor, AHostileTagMakesNoPath) {
  for (const char* hostile : {"../x", "a/b", "ABCDEFGHI", "A\x01"})
    EXPECT_THROW(GameFilesFor(hostile, "Wexlan"), RuntimeError) << hostile;
}

// A board's top ten is the same three files in the same format, in its space.
TEST(GameFilesFor, ABoardsTopTenIsWrittenInItsSpaceAlone) {
  testing::OutputFixture fixture;
  UpdateTopTen({"Vistrels", GameFilesFor("", "Wexlan")}, fixture.clock, "JOHN SMITH", 300);
  std::string home_data = fixture.dir.Read("Wexlan.BUL"),
              home_plain = fixture.dir.Read("Wexlan.BLT");
  std::filesystem::create_directories("boards/GM");
  UpdateTopTen({"Vistrels", GameFilesFor("GM", "Wexlan")}, fixture.clock, "JOHN SMITH", 300);
  EXPECT_EQ(fixture.dir.Read("boards/GM/Wexlan.BUL"), home_data);
  EXPECT_EQ(fixture.dir.Read("boards/GM/Wexlan.BLT"), home_plain);
  EXPECT_TRUE(fixture.dir.Exists("boards/GM/WexlanG.BLT"));
  UpdateTopTen({"Vistrels", GameFilesFor("GM", "Wexlan")}, fixture.clock, "ANN LEE", 500);
  EXPECT_EQ(fixture.dir.Read("Wexlan.BUL"), home_data) << "the game directory's list untouched";
  EXPECT_EQ(ParseTopTen(fixture.dir.Read("boards/GM/Wexlan.BUL")).names[0], "Ann Lee");
}

}  // namespace
}  // namespace vistrels
