// A test monitor (Watcher) on a node socket in the test's own process.
#pragma once
#include <string>
#include <vector>

#include "monitor/monitor_connection.h"
#include "monitor/monitor_protocol.h"
#include "monitor/sysop_monitor.h"

namespace vistrels::testing {

/// A monitor on the other end of a node socket, in the test's own process:
/// keeps the screen, the summary and the keyboard state its frames give.
struct Watcher {
  MonitorConnection connection;
  std::vector<Frame> frames;
  PcScreen screen;
  CallSummary summary;
  bool holds_keyboard = false;

  /// Connects and asks for the screen stream (with kView: never to hold
  /// the keyboard).
  bool Attach(const std::string& path, FrameType request = FrameType::kWatch);
  /// Takes in what has arrived.
  void Receive();
  bool Got(char type) const;
  /// The payload of the last frame of this type, "" when none came.
  std::string Last(char type) const;
  /// Text of a row of the watched screen.
  std::string Row(int row) const;
};

/// Lets the door's side and the watchers exchange what waits, a few rounds.
void Pump(SysopMonitor& door_side, std::initializer_list<Watcher*> watchers);

}  // namespace vistrels::testing
