// The check of an inherited descriptor number: a socket, a terminal, a
// regular file or pipe, and numbers that name nothing.
#include "line/descriptor_kind.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdio>

#include "support/descriptor_pairs.h"

namespace vistrels {
namespace {

using testing::Fd;
using testing::Pipe;
using testing::Pty;

TEST(DescriptorKind, TellsEachKindApart) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  Fd one(fds[0]), other(fds[1]);
  EXPECT_EQ(KindOfDescriptor(one.get()), DescriptorKind::kSocket);
  Pty pty;
  EXPECT_EQ(KindOfDescriptor(pty.slave.get()), DescriptorKind::kTerminal);
  Pipe pipe;
  EXPECT_EQ(KindOfDescriptor(pipe.read.get()), DescriptorKind::kOther);
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(KindOfDescriptor(fileno(file)), DescriptorKind::kOther);
  std::fclose(file);
  EXPECT_EQ(KindOfDescriptor(-1), DescriptorKind::kNone);
  int closed = other.get();
  other.Close();
  EXPECT_EQ(KindOfDescriptor(closed), DescriptorKind::kNone);
}

}  // namespace
}  // namespace vistrels
