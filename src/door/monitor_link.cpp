// The door's two steps with the sysop's monitors: the offer at start-up and
// the keys each poll takes from them.
#include "door/monitor_link.h"

#include "display/error_reporter.h"
#include "door/sysop_keys.h"
#include "platform/pc_keys.h"

namespace vistrels {
namespace {

constexpr int kShellKey = pc_scan::ExtendedKeyCode(pc_scan::FunctionKey(5));

}  // namespace

// A call the sysop cannot watch, chat with or kick is said in the log: the
// run directory or the socket's name is not what the door can use.
void OfferToMonitors(Door& door) {
  SysopMonitor* monitor = door.out.monitor;
  int node = door.caller.node_number;
  if (!monitor || door.caller.local_flag || monitor->Offer(node)) return;
  std::string text = "node " + std::to_string(node) +
                     " is not offered to the sysop's monitors: " + monitor->FailureReason();
  LogNotice(door.clock(), text);
  if (door.report.system_log) door.report.system_log(text);
}

std::string ReadMonitorKey(Door& door) {
  SysopMonitor* monitor = door.out.monitor;
  if (!monitor) return "";
  std::string key = monitor->ReadKey();
  if (KeyCode(key) != kShellKey) return key;
  monitor->Notice("F5 (shell) is refused over the monitor");
  return "";
}

}  // namespace vistrels
