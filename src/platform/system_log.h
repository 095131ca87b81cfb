// The system log (syslog(3), ident "vistrels"): where a failure's words go
// beside the error log, so the sysop finds them with journalctl -t vistrels.
#pragma once
#include <string_view>

namespace vistrels {

/// Writes one message at error priority, "node N: " before it (no prefix
/// for node 0, not known yet).
void WriteSystemLog(int node, std::string_view text);

}  // namespace vistrels
