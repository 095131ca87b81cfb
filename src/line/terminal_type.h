// The caller's character set as an RLogin terminal type names it: the BBS
// terminals' names mean ANSI in CP437, the Unix consoles' ANSI in UTF-8.
#pragma once
#include <optional>
#include <string_view>

#include "terminal/caller_charset.h"

namespace vistrels {

/// The character set of an ANSI terminal of this type ("ansi", "pcansi" and
/// the like: CP437; "xterm*", "linux", a name that says UTF-8: UTF-8), any
/// letter case, or nullopt when the type does not say (the door then asks
/// the terminal itself). The speed after a "/" is not part of the type.
std::optional<CallerCharset> CharsetOfTerminalType(std::string_view terminal);

}  // namespace vistrels
