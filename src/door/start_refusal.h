// A start the door refuses before the call begins: the sysop told why, the
// refusal logged, nothing written back.
#pragma once
#include <string>

#include "door/door.h"

namespace vistrels {

/// Tells the sysop `told` and ends the start with `status`, `logged` in the
/// error log and the drop file left as the BBS wrote it. Throws ProgramEnd.
[[noreturn]] void RefuseStart(Door& door, ExitStatus status, const std::string& told,
                              ErrorNumber logged);

}  // namespace vistrels
