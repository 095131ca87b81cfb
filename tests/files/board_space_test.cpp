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

// Checks how a board's tag becomes a directory under boards/, and how those directories and their
// first empty files are made and listed. The tag tests compare results only, while the
// BoardSpaceFiles tests work by relative path inside a temporary directory that stands for the
// game directory. Some of them set the umask, which belongs to the whole process, and put the old
// one back.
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
  // The entry with a NUL is built with its length of 3, since a plain literal would end at the NUL
  // and pass as the sound tag "A".
  for (const auto& [given, tag] : cases) EXPECT_EQ(BoardTag(given), tag) << given;
}

// A bad tag has to throw: an empty result would mean the game directory itself.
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
    // The mask drops the file type but keeps the setgid bit, so 02770 can be compared whole.
    return info.st_mode & 07777;
  }
  testing::TempDir dir;
};

TEST_F(BoardSpaceFiles, MadeOnceWithTheGameDirectorysMode) {
  ASSERT_EQ(chmod(".", 02770), 0);
  // Under this umask a plain mkdir with 0770 would end as 0700, so the modes checked below show
  // that the umask does not decide them.
  mode_t old_mask = umask(077);
  EXPECT_TRUE(MakeBoardDirectory("gm")) << "made: the board's first call";
  EXPECT_FALSE(MakeBoardDirectory("gm")) << "already there";
  EXPECT_FALSE(MakeBoardDirectory("")) << "the game directory's own: nothing";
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
    // The failure names the parent that could not be used, not boards/GM.
    EXPECT_EQ(error.failure.file, "boards");
  }
}

TEST_F(BoardSpaceFiles, AnEmptyFileLikeItsModel) {
  mode_t old_mask = umask(022);
  // The last pair shows that the owner's write bit is added to a read-only model's mode: 0444
  // becomes 0644.
  const std::pair<mode_t, mode_t> cases[] = {{0664, 0664}, {0600, 0600}, {0444, 0644}};
  for (auto [model_mode, made_mode] : cases) {
    dir.Write("MODEL.DAT", "x");
    ASSERT_EQ(chmod("MODEL.DAT", model_mode), 0);
    // The model is on disk as MODEL.DAT, so this also needs the search to ignore case.
    CreateEmptyLike("made.dat", "model.dat");
    EXPECT_EQ(ModeOf("made.dat"), made_mode) << std::oct << model_mode;
    EXPECT_EQ(dir.Read("made.dat"), "");
    // The next round needs the name free, because a file already there is left as it is.
    std::filesystem::remove("made.dat");
    std::filesystem::remove("MODEL.DAT");
  }
  umask(old_mask);
  CreateEmptyLike("made.dat", "missing.dat");
  EXPECT_FALSE(dir.Exists("made.dat")) << "no model: made later, as ever";
  dir.Write("model.dat", "x");
  dir.Write("kept.dat", "kept");
  CreateEmptyLike("kept.dat", "model.dat");
  EXPECT_EQ(dir.Read("kept.dat"), "kept") << "a file already there is left";
}

TEST_F(BoardSpaceFiles, TheSpacesAreTheDirectoriesWithASoundTag) {
  EXPECT_EQ(BoardTags(), std::vector<std::string>{}) << "no boards/ yet";
  for (const char* made : {"boards/GM", "boards/DP", "boards/lower", "boards/bad.name"})
    std::filesystem::create_directories(made);
  dir.Write("boards/FILE", "");
  // "lower" is skipped although BoardTag would accept it in upper case, and FILE because it is no
  // directory. DP comes first though GM was made first.
  EXPECT_EQ(BoardTags(), (std::vector<std::string>{"DP", "GM"}));
}

}  // namespace
}  // namespace vistrels
