// The member boards a door server serves: each board's tag and the addresses
// its callers come from, read from the file the host sysop keeps, so a login
// that names a board is taken only from where that board calls from.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

/// The word that, in place of an address, lets a board's callers come from
/// anywhere (a host that takes that risk on purpose).
inline constexpr std::string_view kAnyAddress = "any";

struct MemberBoards {
  /// Tag (upper case) to the addresses its callers come from, each in the
  /// form NormalIpAddress gives, or kAnyAddress.
  std::map<std::string, std::vector<std::string>> addresses;

  bool IsMember(std::string_view tag) const;
  /// The board is a member and `peer` (a socket's remote address, "" for a
  /// line that is none) one of its addresses.
  bool Admits(std::string_view tag, std::string_view peer) const;
};

/// The boards, or what is wrong (`fault`, naming the file and the line).
struct MemberBoardsRead {
  std::optional<MemberBoards> boards;
  std::string fault;
};

/// One board a line: its tag and one or more addresses, blank-separated; a
/// line that begins with '#' and a blank line say nothing.
MemberBoardsRead ParseMemberBoards(std::string_view text, std::string_view file_name);

}  // namespace vistrels
