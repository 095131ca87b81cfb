// Standard error told apart from the caller's line: a socket, the same file
// as the line's descriptors (a dup, the same pty), a closed stream.
#include "platform/caller_stderr.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/descriptor_pairs.h"

namespace vistrels {
namespace {

using testing::Fd;

TEST(IsCallersLine, OnIdentities) {
  const DescriptorIdentity file{true, false, 1, 10}, same_file{true, false, 1, 10},
      other_inode{true, false, 1, 11}, other_device{true, false, 2, 10}, socket{true, true, 1, 20},
      closed{};
  struct Case {
    const char* what;
    DescriptorIdentity error_stream;
    std::vector<DescriptorIdentity> line;
    bool callers;
  } cases[] = {
      {"a file of its own", file, {other_inode, other_device}, false},
      {"the line's file", same_file, {other_inode, file}, true},
      {"a socket, whatever the line", socket, {}, true},
      {"closed", closed, {file}, true},
      {"no line, a file", file, {}, false},
      {"a closed line descriptor matches nothing", file, {closed}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCallersLine(c.error_stream, c.line), c.callers) << c.what;
}

TEST(IdentifyDescriptor, TellsSocketsAndSameFiles) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  Fd one(pair[0]), two(pair[1]);
  Fd copy(dup(one.get()));
  Fd null_device(open("/dev/null", O_WRONLY));
  Fd other_null(open("/dev/null", O_RDONLY));
  EXPECT_TRUE(IdentifyDescriptor(one.get()).socket);
  EXPECT_FALSE(IdentifyDescriptor(null_device.get()).socket);
  EXPECT_FALSE(IdentifyDescriptor(-1).open);
  // A dup of a descriptor and a second open of one file are the same file.
  EXPECT_TRUE(
      IsCallersLine(IdentifyDescriptor(null_device.get()), {IdentifyDescriptor(other_null.get())}));
  DescriptorIdentity a = IdentifyDescriptor(one.get()), b = IdentifyDescriptor(copy.get());
  EXPECT_EQ(a.inode, b.inode);
  EXPECT_NE(IdentifyDescriptor(one.get()).inode, IdentifyDescriptor(two.get()).inode);
}

}  // namespace
}  // namespace vistrels
