// A board's first call: its space made, its files with the modes of the game
// directory's own, kept by the writes that fill them; nothing more later.
#include "bulletin/board_space_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "bulletin/top_ten.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(MakeBoardSpace, TheBoardsFilesTakeTheModesOfTheGameDirectorysOwn) {
  testing::OutputFixture fixture;
  mode_t old_mask = umask(022);
  for (const char* name : {"wexlan.usr", "Wexlan.BUL", "Wexlan.BLT", "WexlanG.BLT"}) {
    fixture.dir.Write(name, "");
    ASSERT_EQ(chmod(name, 0660), 0);
  }
  GameFiles files = GameFilesFor("GM", "Wexlan");
  MakeBoardSpace(files);
  UpdateTopTen({"Vistrels", files}, fixture.clock, "JOHN SMITH", 100);
  umask(old_mask);
  for (const char* name : {"wexlan.usr", "Wexlan.BUL", "Wexlan.BLT", "WexlanG.BLT"})
    EXPECT_EQ(ModeOf(std::string("boards/GM/") + name), 0660u) << name;
  EXPECT_NE(fixture.dir.Read("boards/GM/Wexlan.BLT").find(" 1. John Smith"), std::string::npos);
}

TEST(MakeBoardSpace, NothingWithoutATagOrOnceMade) {
  testing::OutputFixture fixture;
  MakeBoardSpace(GameFilesFor("", "Wexlan"));
  EXPECT_FALSE(fixture.dir.Exists("boards"));
  fixture.dir.Write("wexlan.usr", "");
  fixture.dir.Write("boards/GM/.keep", "");  // a space there already
  MakeBoardSpace(GameFilesFor("GM", "Wexlan"));
  EXPECT_FALSE(fixture.dir.Exists("boards/GM/wexlan.usr"))
      << "a space already there: its files are made as ever";
}

}  // namespace
}  // namespace vistrels
