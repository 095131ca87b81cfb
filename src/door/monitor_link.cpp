// The door's two steps with the sysop's monitors: the offer at start-up and
// the keys each poll takes from them.
#include "door/monitor_link.h"

#include "door/sysop_keys.h"
#include "platform/pc_keys.h"

namespace vistrels {
namespace {

constexpr int kShellKey = pc_scan::ExtendedKeyCode(pc_scan::FunctionKey(5));

}  // namespace

void OfferToMonitors(Door& door) {
  if (door.out.monitor && !door.caller.local_flag) door.out.monitor->Offer(door.caller.node_number);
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
