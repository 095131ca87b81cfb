// Whole-file rewrites as sysops set files up: links, modes, owners, read-only
// files and directories, full disks, temporary files left by killed doors.
#include "files/file_rewrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "files/files.h"
#include "platform/errors.h"
#include "support/harness.h"

namespace vistrels {
namespace {

// Runs RewriteFile against links, odd modes, a size limit, leftover temporaries and another user's
// files, then looks at contents, modes, owners and directory entries. ErrorCodeOf turns a failure
// into a number, which InChild can carry out of a child process as its exit status. Size limits
// and user changes are made in such a child because they would otherwise stay with the test
// process and spoil later cases.
constexpr uid_t kOtherUser = 65534;  // nobody

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

// Only RuntimeError becomes a number; another exception passes through. A result of 0 means that
// body returned normally.
int ErrorCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RuntimeError& failure) {
    return LoggedNumber(failure.failure.number);
  }
  return 0;
}

// Runs body in a child process, as another user when asked; its result is the
// child's exit status (the error code it met, 0 for none).
int InChild(const std::function<int()>& body, uid_t user = 0) {
  pid_t pid = fork();
  if (pid == 0) {
    // The group has to change first, since a process that has given up root may no longer set it.
    // Status 99 keeps a failed switch apart from success.
    if (user != 0 && (setgid(user) != 0 || setuid(user) != 0)) _exit(99);
    // _exit skips destructors and exit handlers, so the child does not clean up the fixture it
    // shares with its parent.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 100 plus its number, so signal 9 reads as 109.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order, and the callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

class FileRewriteTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
};

TEST_F(FileRewriteTest, ANewFileAndAReplacedOneKeepNoTemporary) {
  RewriteFile("a.txt", "one");
  RewriteFile("A.TXT", "two");  // found case-insensitively
  EXPECT_EQ(dir.Read("a.txt"), "two");
  EXPECT_EQ(StatOf("a.txt").st_mode & 07777, 0644u);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.txt"});
}

TEST_F(FileRewriteTest, ALinkedFileHasItsTargetRewrittenWithItsMode) {
  std::filesystem::create_directory("bbs");
  dir.Write("bbs/wexlan.blt", "old");
  chmod("bbs/wexlan.blt", 0640);
  ASSERT_EQ(symlink("bbs/wexlan.blt", "Wexlan.BLT"), 0);
  RewriteFile("Wexlan.BLT", "new");
  struct stat link;
  // lstat looks at the link itself; stat would follow it and report a regular file even with the
  // link still in place.
  ASSERT_EQ(lstat("Wexlan.BLT", &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(dir.Read("bbs/wexlan.blt"), "new");
  EXPECT_EQ(StatOf("bbs/wexlan.blt").st_mode & 07777, 0640u);
  // Listed in the target's directory, where a temporary made beside the real file would show up.
  EXPECT_EQ(Entries(dir.path() + "/bbs"), std::vector<std::string>{"wexlan.blt"});
}

TEST_F(FileRewriteTest, AReadOnlyFileIsRefusedAndLeftAlone) {
  dir.Write("wexlan.blt", "old");
  chmod("wexlan.blt", 0444);
  // Root may open a 0444 file for writing, so when the tests run as root the refusal cannot come
  // from the open call alone.
  EXPECT_EQ(ErrorCodeOf([] { RewriteFile("wexlan.blt", "new"); }), 70);
  EXPECT_EQ(dir.Read("wexlan.blt"), "old");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"wexlan.blt"});
}

TEST_F(FileRewriteTest, AFullDiskFailsBeforeTheOldFileIsTouched) {
  dir.Write("door.sys", std::string(100, 'o'));
  int code = InChild([] {
    // With the signal ignored, a write past the limit fails with an error instead of killing the
    // child.
    signal(SIGXFSZ, SIG_IGN);
    // The new contents are 200 bytes, so writing stops after 50 at most.
    struct rlimit limit = {50, 50};
    setrlimit(RLIMIT_FSIZE, &limit);
    return ErrorCodeOf([] { RewriteFile("door.sys", std::string(200, 'n')); });
  });
  EXPECT_EQ(code, 61);
  EXPECT_EQ(dir.Read("door.sys"), std::string(100, 'o'));
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"door.sys"});
}

TEST_F(FileRewriteTest, OnlyTemporariesThatNoLiveDoorHoldsAreCleared) {
  dir.Write("door.sys", "old");
  dir.Write("door.sys.tmpAbC123", "left by a killed door");
  dir.Write("door.sys.tmpLive01", "being written");
  dir.Write("door.sys.tmp", "not of our naming");
  dir.Write("other.tmpAbC123", "another file's");
  int live = open("door.sys.tmpLive01", O_RDONLY);
  // An flock lock belongs to this opening of the file, so it also blocks a separate opening within
  // the same process.
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  RewriteFile("door.sys", "new");
  close(live);
  // Only door.sys.tmpAbC123 goes: it has this file's prefix, a suffix after "tmp" and no lock on
  // it.
  EXPECT_EQ(Entries(dir.path()),
            (std::vector<std::string>{"door.sys", "door.sys.tmp", "door.sys.tmpLive01",
                                      "other.tmpAbC123"}));
}

TEST_F(FileRewriteTest, ADirectoryIsNotAFileToRewrite) {
  std::filesystem::create_directory("door.sys");
  EXPECT_NE(ErrorCodeOf([] { RewriteFile("door.sys", "new"); }), 0);
}

// Cases that need a user other than the superuser, who may write anything.
class OtherUserRewriteTest : public FileRewriteTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    // Lets the other user enter and list the directory but not create or rename anything in it.
    chmod(dir.path().c_str(), 0755);
  }
};

TEST_F(OtherUserRewriteTest, AWritableFileInADirectoryWeMayNotWriteIsRewrittenInPlace) {
  // Far longer than the new text, so an in-place write that failed to shorten the file would leave
  // old bytes behind.
  dir.Write("DOOR.SYS", std::string(300, 'o'));
  chmod("DOOR.SYS", 0666);
  ino_t inode = StatOf("DOOR.SYS").st_ino;
  EXPECT_EQ(InChild([] { return ErrorCodeOf([] { RewriteFile("door.sys", "new"); }); }, kOtherUser),
            0);
  EXPECT_EQ(dir.Read("DOOR.SYS"), "new");
  // The same inode proves that no new file was renamed over the old one.
  EXPECT_EQ(StatOf("DOOR.SYS").st_ino, inode);
  EXPECT_EQ(StatOf("DOOR.SYS").st_uid, 0u);
}

TEST_F(OtherUserRewriteTest, AnotherUsersFileKeepsItsOwner) {
  // Here the other user could put a new file in place, and that file would belong to them; the
  // owner checked below must still be root.
  chmod(dir.path().c_str(), 0777);
  dir.Write("wexlan.blt", "old");
  chmod("wexlan.blt", 0666);
  EXPECT_EQ(
      InChild([] { return ErrorCodeOf([] { RewriteFile("wexlan.blt", "new"); }); }, kOtherUser), 0);
  EXPECT_EQ(dir.Read("wexlan.blt"), "new");
  EXPECT_EQ(StatOf("wexlan.blt").st_uid, 0u);
  EXPECT_EQ(StatOf("wexlan.blt").st_mode & 07777, 0666u);
}

TEST_F(OtherUserRewriteTest, AFileWeMayNotWriteIsReported) {
  chmod(dir.path().c_str(), 0777);
  dir.Write("wexlan.blt", "old");
  chmod("wexlan.blt", 0644);
  // Being allowed to write the directory would permit a replacement by rename, yet the file's own
  // mode must still decide.
  EXPECT_EQ(
      InChild([] { return ErrorCodeOf([] { RewriteFile("wexlan.blt", "new"); }); }, kOtherUser),
      70);
  EXPECT_EQ(dir.Read("wexlan.blt"), "old");
}

}  // namespace
}  // namespace vistrels
