// The member-boards file: a tag and its addresses a line, every word checked.
#include "settings/member_boards.h"

#include <algorithm>

#include "files/board_space.h"
#include "platform/ip_address.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// The line's board added to `boards`, or what is wrong with the line.
std::string TakeLine(const std::vector<std::string>& words, MemberBoards& boards) {
  std::optional<std::string> tag = BoardTag(words[0]);
  if (!tag) return "\"" + words[0] + "\" is no board tag (1 to 8 letters or digits)";
  if (words.size() < 2) return "board " + *tag + " names no address its callers come from";
  if (boards.IsMember(*tag)) return "board " + *tag + " is listed twice";
  // Indexing creates the board's entry, which is what makes IsMember refuse a second line for the
  // same tag instead of merging the two.
  std::vector<std::string>& addresses = boards.addresses[*tag];
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i] == kAnyAddress) {
      addresses.emplace_back(kAnyAddress);
      continue;
    }
    // Stored in normal form because Admits compares plain strings; an address kept as the sysop
    // typed it could miss a peer spelled differently.
    std::optional<std::string> address = NormalIpAddress(words[i]);
    if (!address) return "\"" + words[i] + "\" is no IPv4 or IPv6 address (nor \"any\")";
    addresses.push_back(*address);
  }
  return "";
}

}  // namespace

bool MemberBoards::IsMember(std::string_view tag) const {
  return addresses.count(std::string(tag)) > 0;
}

bool MemberBoards::Admits(std::string_view tag, std::string_view peer) const {
  auto board = addresses.find(std::string(tag));
  if (board == addresses.end()) return false;
  // An empty peer gets in only through kAnyAddress, and a tag without an entry was already refused
  // above.
  return std::any_of(board->second.begin(), board->second.end(), [&](const std::string& address) {
    return address == kAnyAddress || (!peer.empty() && address == peer);
  });
}

MemberBoardsRead ParseMemberBoards(std::string_view text, std::string_view file_name) {
  MemberBoardsRead read;
  MemberBoards boards;
  std::vector<std::string> lines = SplitLines(text);
  for (size_t number = 1; number <= lines.size(); ++number) {
    std::vector<std::string> words = SplitWords(lines[number - 1]);
    if (words.empty() || words[0][0] == '#') continue;
    std::string fault = TakeLine(words, boards);
    if (!fault.empty()) {
      read.fault = std::string(file_name) + " line " + std::to_string(number) + ": " + fault;
      return read;
    }
  }
  // Set only once every line has passed: a fault leaves boards as nullopt, while a file of
  // comments alone gives an empty set that admits nobody.
  read.boards = std::move(boards);
  return read;
}

}  // namespace vistrels
