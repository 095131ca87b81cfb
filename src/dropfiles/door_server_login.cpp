// A door server's login read by the host's rule into a board tag and a
// caller's name, both checked.
#include "dropfiles/door_server_login.h"

#include <algorithm>

#include "files/board_space.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// Reads a door server's login into a board tag and a caller's name, or into a short fault text.
// ReadDoorServerLogin splits the login by the rule, and Checked tests the tag before the name, so
// a login wrong in both reports the tag. ShownLogin stands apart and works on raw login text.
bool Printable(char c) { return c >= 0x20 && c <= 0x7e; }

LoginReading Fault(std::string fault) { return {std::nullopt, std::move(fault)}; }

LoginReading Checked(std::string_view tag, std::string_view name) {
  std::optional<std::string> board_tag = BoardTag(tag);
  if (!board_tag) return Fault("the board tag is not 1 to 8 letters or digits");
  std::optional<std::string> caller = CheckCallerName(name);
  if (!caller) return Fault("the name is not 1 to 25 printable characters");
  return {DoorServerLogin{*board_tag, *caller}, ""};
}

}  // namespace

std::optional<std::string> CheckCallerName(std::string_view name) {
  // Tested before trimming, so a tab refuses the name even at its ends.
  if (!std::all_of(name.begin(), name.end(), Printable)) return std::nullopt;
  std::string trimmed = Trim(name);
  // The length is that of the trimmed name, so surrounding blanks do not count towards the 25.
  if (trimmed.empty() || trimmed.size() > kLongestCallerName) return std::nullopt;
  return trimmed;
}

LoginReading ReadDoorServerLogin(LoginRule rule, std::string_view client_user,
                                 std::string_view server_user) {
  if (rule == LoginRule::kClientTag) return Checked(client_user, server_user);
  size_t close = server_user.find(']');
  if (server_user.empty() || server_user.front() != '[' || close == std::string_view::npos)
    return Fault("the login is not [TAG]name");
  // For "[ABC]Jo" close is 4, giving "ABC" and "Jo". The first "]" ends the tag; a later one
  // belongs to the name.
  return Checked(server_user.substr(1, close - 1), server_user.substr(close + 1));
}

std::string ShownLogin(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string shown;
  for (char c : text.substr(0, kShown)) shown += Printable(c) ? c : '?';
  return shown;
}

}  // namespace vistrels
