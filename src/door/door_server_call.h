// A door server's call, which has no drop file: the login its line carried
// (or one asked for), checked by the host's rule, and the caller record made
// from it.
#pragma once
#include "door/door.h"

namespace vistrels {

/// The longest wait for a login typed at the door's prompt, and the most
/// characters it takes.
inline constexpr double kLoginPromptSeconds = 60;
inline constexpr size_t kLongestTypedLogin = 40;

/// Makes the caller record from the login of the open line (opened with
/// DoorConfig::door_server set) by the rule the settings hold: the name, the
/// board's tag, the time limit, the node, and (from an RLogin terminal type
/// that says) ANSI and the character set. A telnet client that sent no USER
/// is asked for the login on the line. A broken start or a login the rule
/// refuses is told to the caller in one line, logged, and ends the start
/// (ProgramEnd).
void TakeDoorServerCaller(Door& door);

}  // namespace vistrels
