// Member boards' spaces: only a sound tag makes a path, and the path never
// leaves boards/; the directories made with the game directory's mode; the
// spaces listed.
#include "files/board_space.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/errors.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

TEST(BoardTag, OneToEightAsciiLettersOrDigitsUpperCased) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"gm", "GM"},
      {"Gold8", "GOLD8"},
      {"12345678", "12345678"},
      {"", std::nullopt},
      {"123456789", std::nullopt},
      {"../x", std::nullopt},
      {"..", std::nullopt},
      {"a/b", std::nullopt},
      {"a\\b", std::nullopt},
      {"A B", std::nullopt},
      {"A\x01", std::nullopt},
      {std::string("A\0B", 3), std::nullopt},
      {"\xc3\xa9", std::nullopt},
      {"GM.", std::nullopt},
  };
  for (const auto& [given, tag] : cases) EXPECT_EQ(BoardTag(given), tag) << given;
}

TEST(BoardDirectory, NoTagIsTheGameDirectoryAndABadTagNoPath) {
  EXPECT_EQ(BoardDirectory(""), "");
  EXPECT_EQ(BoardDirectory("dp"), "boards/DP/");
  for (const char* bad : {"../x", "a/b", "TOOLONGTAG", "\x1b[2J"}) {
    try {
      BoardDirectory(bad);
      ADD_FAILURE() << bad << " made a path";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.failure.number, ErrorNumber::kBadFileName) << bad;
    }
  }
}

class BoardSpaceFiles : public ::testing::Test {
 protected:
  mode_t ModeOf(const std::string& path) const {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }
  testing::TempDir dir;
};

TEST_F(BoardSpaceFiles, MadeOnceWithTheGameDirectorysMode) {
  ASSERT_EQ(chmod(".", 02770), 0);
  mode_t old_mask = umask(077);
  MakeBoardDirectory("gm");
  MakeBoardDirectory("gm");  // already there
  MakeBoardDirectory("");    // the game directory's own: nothing
  umask(old_mask);
  EXPECT_EQ(ModeOf("boards"), 02770u);
  EXPECT_EQ(ModeOf("boards/GM"), 02770u);
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    entries.push_back(entry.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{"boards"});
}

TEST_F(BoardSpaceFiles, AFileInTheWayIsAFailure) {
  dir.Write("boards", "not a directory");
  try {
    MakeBoardDirectory("GM");
    ADD_FAILURE() << "made under a file";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.failure.file, "boards");
  }
}

TEST_F(BoardSpaceFiles, TheSpacesAreTheDirectoriesWithASoundTag) {
  EXPECT_EQ(BoardTags(), std::vector<std::string>{}) << "no boards/ yet";
  for (const char* made : {"boards/GM", "boards/DP", "boards/lower", "boards/bad.name"})
    std::filesystem::create_directories(made);
  dir.Write("boards/FILE", "");
  EXPECT_EQ(BoardTags(), (std::vector<std::string>{"DP", "GM"}));
}

}  // namespace
}  // namespace vistrels
