// The failures of the file operations name their file (from the root), what
// was being done to it and the system's errno, for the sysop's log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

#include "files/file_chunks.h"
#include "files/file_lock.h"
#include "files/file_rewrite.h"
#include "files/files.h"
#include "platform/errors.h"
#include "support/harness.h"

namespace vistrels {
namespace {

// Turns a thrown RuntimeError into a value the test can inspect: the failure it carries is copied
// out. A body that returns normally gives nullopt, and an exception of another type passes through
// to the test framework.
std::optional<Failure> FailureOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RuntimeError& error) {
    return error.failure;
  }
  return std::nullopt;
}

TEST(FileFailures, NameTheFileTheActionAndTheSystemsReason) {
  testing::TempDir dir;
  dir.Write("locked.txt", "x");
  // The bare relative names work because the temporary directory is also the working directory.
  // The expected paths below are built from its full path, so a failure that kept the short name
  // would not match.
  chmod("locked.txt", 0);
  dir.Write("kept.txt", "x");
  chmod("kept.txt", 0444);
  std::filesystem::create_directory("sub");
  struct Case {
    const char* what;
    std::function<void()> body;
    std::string file;
    FileAction action;
    int system_error;
    int number;
  };
  const std::string here = dir.path() + "/";
  const bool root = geteuid() == 0;  // root reads a mode-0 file
  // One row for each operation that can fail. The reader row opens "SUB" but expects "sub": a name
  // found in another case is reported as it stands on disk, while "NONE.DAT", which matches
  // nothing, is reported as written.
  std::vector<Case> cases = {
      {"a rewrite of a read-only file", [] { RewriteFile("kept.txt", "y"); }, here + "kept.txt",
       FileAction::kWrite, EACCES, 70},
      {"an append in a missing directory", [] { AppendFile("gone/LOG.TXT", "y"); },
       here + "gone/LOG.TXT", FileAction::kWrite, ENOENT, 76},
      {"a record write to a directory", [] { WriteFileAt("sub", 0, "y"); }, here + "sub",
       FileAction::kWrite, EISDIR, 57},
      {"a reader of a missing file", [] { FileReader("NONE.DAT"); }, here + "NONE.DAT",
       FileAction::kRead, ENOENT, 53},
      {"a read at an offset of a directory", [] { FileReader("SUB").ReadAt(0, 10); },
       here + "sub", FileAction::kRead, EISDIR, 57},
      {"a locked write of a read-only file",
       [] { LockedFile("kept.txt", LockedFile::Access::kReadWrite); }, here + "kept.txt",
       FileAction::kWrite, EACCES, 70},
  };
  // Root would read the mode-0 file without an error, so FailureOf would return nullopt and the
  // assertion below would fail.
  if (!root) {
    cases.push_back({"a read of an unreadable file", [] { ReadFileBytes("LOCKED.TXT"); },
                     here + "locked.txt", FileAction::kRead, EACCES, 70});
    cases.push_back({"a piecewise read of an unreadable file",
                     [] { ReadFileChunks("locked.txt", [](std::string_view) { return true; }); },
                     here + "locked.txt", FileAction::kRead, EACCES, 70});
  }
  for (const Case& c : cases) {
    std::optional<Failure> failure = FailureOf(c.body);
    // An assertion and not an expectation, since the next lines dereference the optional.
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->file, c.file) << c.what;
    EXPECT_EQ(failure->action, c.action) << c.what;
    EXPECT_EQ(failure->system_error, c.system_error) << c.what;
    // The logged number is finer than errno: ENOENT gives 76 for a missing directory but 53 for a
    // missing file.
    EXPECT_EQ(LoggedNumber(failure->number), c.number) << c.what;
  }
}

TEST(SystemReason, IsTheSystemsWords) {
  EXPECT_EQ(SystemReason(EACCES), "Permission denied");
  EXPECT_EQ(SystemReason(ENOSPC), "No space left on device");
}

}  // namespace
}  // namespace vistrels
