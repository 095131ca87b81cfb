// A door server's caller: the caller's name and the member board's tag read
// from the login (an RLogin start's users, a telnet client's USER) by the rule
// the host sets, each checked before anything is made of it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vistrels {

/// Where the login carries the board's tag: kServerTag, "[TAG]name" in the
/// server user (the one user a telnet client sends); kClientTag, the tag as
/// the client user and the name as the server user.
enum class LoginRule { kServerTag, kClientTag };

/// The longest name taken: a score record holds 25 bytes of it, and two
/// longer names alike in those would be one caller.
inline constexpr size_t kLongestCallerName = 25;

struct DoorServerLogin {
  std::string board_tag;  // upper case, 1 to 8 letters or digits
  std::string name;       // trimmed, 1 to 25 printable ASCII characters
};

/// The login read, or what is wrong with it (`fault`: a few words fit for the
/// caller and the log, never the login's own bytes).
struct LoginReading {
  std::optional<DoorServerLogin> login;
  std::string fault;
};

LoginReading ReadDoorServerLogin(LoginRule rule, std::string_view client_user,
                                 std::string_view server_user);

/// The name trimmed, or nullopt unless it is 1 to 25 printable ASCII characters.
std::optional<std::string> CheckCallerName(std::string_view name);

/// A login's text as a log line may show it: printable ASCII kept, every
/// other byte as '?', cut to 40 characters.
std::string ShownLogin(std::string_view text);

}  // namespace vistrels
