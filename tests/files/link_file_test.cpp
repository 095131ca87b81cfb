// A file's second name: the file itself (through a symbolic link), and a
// name already taken refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/files.h"
#include "platform/errors.h"
#include "support/harness.h"

namespace vistrels {
namespace {

// Checks that LinkFile adds a hard link to the file behind a symbolic link, and that a second call
// with the same new name throws and leaves the contents alone. Equal inode numbers show that both
// names lead to one file.
ino_t InodeOf(const char* path) {
  struct stat info;
  EXPECT_EQ(stat(path, &info), 0) << path;
  return info.st_ino;
}

TEST(LinkFile, GivesTheFileItselfASecondNameThroughASymbolicLink) {
  testing::TempDir dir;
  dir.Write("real.usr", "scores");
  ASSERT_EQ(symlink("real.usr", "wexlan.usr"), 0);
  EXPECT_TRUE(LinkFile("wexlan.usr", "kept.usr"));
  EXPECT_EQ(InodeOf("kept.usr"), InodeOf("real.usr"));
  struct stat kept;
  // stat would follow a symbolic link and report a regular file either way, so only lstat can tell
  // the two apart.
  ASSERT_EQ(lstat("kept.usr", &kept), 0);
  EXPECT_TRUE(S_ISREG(kept.st_mode)) << "not a second link to the link";

  try {
    LinkFile("wexlan.usr", "kept.usr");
    ADD_FAILURE() << "a taken name";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.failure.number, ErrorNumber::kFileAlreadyExists);
    EXPECT_EQ(error.failure.action, FileAction::kWrite);
  }
  EXPECT_EQ(dir.Read("kept.usr"), "scores");
}

}  // namespace
}  // namespace vistrels
