// The lock on a shared file itself: it excludes other processes, follows the
// file when a rewrite renames a new one into place, and leaves no lock file.
#include "files/file_lock.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "files/file_rewrite.h"
#include "files/write_intent.h"
#include "platform/errors.h"
#include "support/harness.h"

namespace vistrels {
namespace {

using namespace std::chrono_literals;

// A child process that, once told to go, takes the lock, says so, holds it
// for a while and ends. It is forked before the test takes any lock, since a
// child would share the parent's locked descriptors.
class LockingChild {
 public:
  LockingChild(const char* name, std::chrono::milliseconds hold) {
    int go[2], said[2];
    EXPECT_EQ(pipe(go), 0);
    EXPECT_EQ(pipe(said), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(go[1]);
      close(said[0]);
      char c;
      if (read(go[0], &c, 1) != 1) _exit(1);
      {
        FileLock lock(name);
        (void)!write(said[1], "L", 1);
        std::this_thread::sleep_for(hold);
      }
      _exit(0);
    }
    close(go[0]);
    close(said[1]);
    go_ = go[1];
    said_ = said[0];
  }
  ~LockingChild() {
    close(go_);
    int status;
    waitpid(pid_, &status, 0);
    close(said_);
  }
  void Go() { (void)!write(go_, "G", 1); }
  bool HasLockWithin(std::chrono::milliseconds wait) {
    pollfd ready{said_, POLLIN, 0};
    char c;
    return poll(&ready, 1, static_cast<int>(wait.count())) == 1 && read(said_, &c, 1) == 1;
  }

 private:
  pid_t pid_;
  int go_, said_;
};

TEST(FileLock, IsOnTheFileItselfAndMakesOthersWait) {
  testing::TempDir dir;
  dir.Write("wexlan.usr", "records");
  LockingChild other("wexlan.usr", 0ms);
  {
    FileLock lock("wexlan.usr");
    other.Go();
    EXPECT_FALSE(other.HasLockWithin(150ms));
  }
  EXPECT_TRUE(other.HasLockWithin(2000ms));
  EXPECT_EQ(dir.Read("wexlan.usr"), "records");
  EXPECT_FALSE(dir.Exists("wexlan.usr.lck"));
}

// A door that waited on the old file must lock the new one: otherwise a third
// door could take the new file's lock while the second still works.
TEST(FileLock, FollowsAFileReplacedByARename) {
  testing::TempDir dir;
  dir.Write("Wexlan.BUL", "old list");
  LockingChild waiter("Wexlan.BUL", 400ms);
  {
    FileLock lock("Wexlan.BUL");
    waiter.Go();
    EXPECT_FALSE(waiter.HasLockWithin(100ms));
    RewriteFile("Wexlan.BUL", "new list");
  }
  ASSERT_TRUE(waiter.HasLockWithin(2000ms));
  auto asked = std::chrono::steady_clock::now();
  { FileLock again("Wexlan.BUL"); }
  EXPECT_GE(std::chrono::steady_clock::now() - asked, 200ms) << "waited for the child";
}

TEST(FileLock, TakenTwiceInOneProcessDoesNotWaitForItself) {
  testing::TempDir dir;
  FileLock outer("Wexlan.BUL");
  LockedFile inner("wexlan.bul", LockedFile::Access::kReadWrite);
  inner.ReplaceContents("written in place");
  EXPECT_EQ(dir.Read("Wexlan.BUL"), "written in place");
}

TEST(LockedFile, AWriteCutShortByASizeLimitLeavesTheOldBytes) {
  testing::TempDir dir;
  dir.Write("wexlan.usr", std::string(29, 'r'));
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {40, 40};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      LockedFile("wexlan.usr", LockedFile::Access::kReadWrite).WriteAt(29, std::string(29, 'n'));
    } catch (const RuntimeError& failure) {
      _exit(LoggedNumber(failure.failure.number));
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 61);
  EXPECT_EQ(dir.Read("wexlan.usr"), std::string(29, 'r'));
}

// A score field across a 4096-byte page: 4 bytes at 4094.
constexpr int64_t kAcrossAPage = 4094;
const std::string kNewScore("\x64\0\0\0", 4);

// Runs the write in a child whose file-size limit leaves no room for a copy
// of the file (as a full disk): returns the error number, 0 for success.
int WriteWithNoRoomForACopy(int64_t offset, const std::string& bytes, size_t file_size) {
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {file_size, file_size};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      LockedFile("wexlan.usr", LockedFile::Access::kRecordWrites).WriteAt(offset, bytes);
    } catch (const RuntimeError& failure) {
      _exit(LoggedNumber(failure.failure.number));
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WEXITSTATUS(status);
}

TEST(LockedFile, AWriteAcrossAPageNeedsNoRoomForACopy) {
  testing::TempDir dir;
  std::string before(8192, 'r');
  dir.Write("wexlan.usr", before);
  // The intent record is made on the first opening for record writes.
  LockedFile("wexlan.usr", LockedFile::Access::kRecordWrites);
  ASSERT_EQ(WriteWithNoRoomForACopy(kAcrossAPage, kNewScore, before.size()), 0);
  EXPECT_EQ(dir.Read("wexlan.usr"), std::string(before).replace(kAcrossAPage, 4, kNewScore));
  EXPECT_EQ(dir.Read("wexlan.usr.intent"), ClearedIntent());
}

// What a kill can leave at each step of a write across a page, and what the
// next door to open the file makes of it: the intent record is written in
// one step, so it is either cleared or whole.
TEST(LockedFile, AWriteAcrossAPageLeftByAKilledDoorIsFinishedByTheNext) {
  const std::string before(8192, 'r');
  const std::string after = std::string(before).replace(kAcrossAPage, 4, kNewScore);
  std::string torn = before;
  torn.replace(kAcrossAPage, 2, kNewScore.substr(0, 2));  // the first page's part only
  struct Case {
    const char* step;
    std::string file;
    std::string intent;
    std::string result;
  };
  const std::string recorded = EncodeIntent({kAcrossAPage, kNewScore});
  const Case cases[] = {
      {"killed before the intent", before, ClearedIntent(), before},
      {"killed after the intent", before, recorded, after},
      {"killed between the two pages", torn, recorded, after},
      {"killed after the write", after, recorded, after},
      {"killed after the intent was cleared", after, ClearedIntent(), after},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    dir.Write("wexlan.usr", c.file);
    dir.Write("wexlan.usr.intent", c.intent);
    LockedFile("wexlan.usr", LockedFile::Access::kRecordWrites);
    EXPECT_EQ(dir.Read("wexlan.usr"), c.result) << c.step;
    EXPECT_EQ(dir.Read("wexlan.usr.intent"), ClearedIntent()) << c.step;
  }
}

}  // namespace
}  // namespace vistrels
