// Internet addresses as text: the remote end of a socket, and an address a
// sysop wrote, both in the one form inet_ntop gives, so the two compare.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vistrels {

/// The address of the socket's remote end ("192.0.2.7", "2001:db8::1"; an
/// IPv4 address mapped into IPv6 as the IPv4 one); "" when fd is no IP socket.
std::string PeerAddressOf(int fd);

/// The address in that same form, or nullopt when the text is no IPv4 or
/// IPv6 address.
std::optional<std::string> NormalIpAddress(std::string_view text);

}  // namespace vistrels
