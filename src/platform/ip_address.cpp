// getpeername, inet_pton and inet_ntop, with IPv4-mapped IPv6 addresses
// shown as the IPv4 address they carry.
#include "platform/ip_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace vistrels {
namespace {

std::string Ipv4Text(const in_addr& address) {
  char text[INET_ADDRSTRLEN];
  return inet_ntop(AF_INET, &address, text, sizeof text) ? text : "";
}

std::string Ipv6Text(const in6_addr& address) {
  if (IN6_IS_ADDR_V4MAPPED(&address)) {
    in_addr v4{};
    std::memcpy(&v4, address.s6_addr + 12, sizeof v4);
    return Ipv4Text(v4);
  }
  char text[INET6_ADDRSTRLEN];
  return inet_ntop(AF_INET6, &address, text, sizeof text) ? text : "";
}

}  // namespace

std::string PeerAddressOf(int fd) {
  // Large enough for either family; ss_family then tells which type to read it as. A pipe or
  // terminal fails in getpeername and a Unix socket matches neither family, so both give "".
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (fd < 0 || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return "";
  if (peer.ss_family == AF_INET) return Ipv4Text(reinterpret_cast<sockaddr_in&>(peer).sin_addr);
  if (peer.ss_family == AF_INET6)
    return Ipv6Text(reinterpret_cast<sockaddr_in6&>(peer).sin6_addr);
  return "";
}

std::optional<std::string> NormalIpAddress(std::string_view text) {
  // inet_pton needs a terminating null, which a string_view doesn't promise.
  std::string written(text);
  in_addr v4{};
  if (inet_pton(AF_INET, written.c_str(), &v4) == 1) return Ipv4Text(v4);
  in6_addr v6{};
  // Parsing and printing again removes differences in spelling: "2001:DB8:0::1" comes back as
  // "2001:db8::1".
  if (inet_pton(AF_INET6, written.c_str(), &v6) == 1) return Ipv6Text(v6);
  return std::nullopt;
}

}  // namespace vistrels
