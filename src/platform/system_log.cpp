// The system log through syslog(3), opened once with the door's ident.
#include "platform/system_log.h"

#include <syslog.h>

#include <string>

namespace vistrels {

void WriteSystemLog(int node, std::string_view text) {
  static const bool opened = [] {
    openlog("vistrels", LOG_PID, LOG_USER);
    return true;
  }();
  (void)opened;
  std::string message = node > 0 ? "node " + std::to_string(node) + ": " : "";
  message += text;
  syslog(LOG_ERR, "%s", message.c_str());
}

}  // namespace vistrels
