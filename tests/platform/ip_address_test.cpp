// Addresses as text: the remote end of a socket and an address as written,
// both in the one form that compares.
#include "platform/ip_address.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vistrels {
namespace {

// Text that means the same address must come out identical, so that a plain string comparison is
// enough: hex digits go to lower case, a run of zero groups becomes "::", and a mapped IPv4
// address loses its prefix.
TEST(NormalIpAddress, WritesEveryAddressInOneForm) {
  EXPECT_EQ(NormalIpAddress("192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(NormalIpAddress("2001:DB8:0:0::7"), "2001:db8::7");
  EXPECT_EQ(NormalIpAddress("::ffff:192.0.2.7"), "192.0.2.7") << "an IPv4 address mapped";
  // Partial addresses, address ranges and words yield nullopt.
  for (const char* not_one : {"", "example.org", "192.0.2", "192.0.2.7/24", "any"})
    EXPECT_EQ(NormalIpAddress(not_one), std::nullopt) << not_one;
}

TEST(PeerAddressOf, IsTheRemoteEndOfAnIpSocketOnly) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  // The port was left at 0, so the system picked a free one at bind; this reads it back into the
  // address that connect uses.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  int caller = socket(AF_INET, SOCK_STREAM, 0);
  // The listen queue completes the connection before accept is called, so one thread can play both
  // ends.
  ASSERT_EQ(connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  int accepted = accept(listener, nullptr, nullptr);
  EXPECT_EQ(PeerAddressOf(accepted), "127.0.0.1");

  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(PeerAddressOf(pair[0]), "") << "a Unix socket has no address";
  EXPECT_EQ(PeerAddressOf(-1), "");
  for (int fd : {listener, caller, accepted, pair[0], pair[1]}) close(fd);
}

}  // namespace
}  // namespace vistrels
