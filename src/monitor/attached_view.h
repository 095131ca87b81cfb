// Watching one call: its sysop screen as the door sends it, the sysop keys
// sent back while this monitor holds the keyboard, and the monitor's own line.
#pragma once
#include <string>

#include "monitor/monitor_connection.h"
#include "terminal/pc_screen.h"

namespace vistrels {

/// What a key pressed while watching asks of the program.
enum class ViewAction { kNone, kDetach };

/// One watched call. Times are seconds on a steady clock.
class AttachedView {
 public:
  static constexpr char kDetachKey = 0x1D;  // Ctrl-]
  static constexpr char kTakeKey = 0x14;    // Ctrl-T

  /// The door's frames are drawn onto `screen`.
  AttachedView(int node, PcScreen& screen) : node_(node), screen_(screen) {}
  /// Connects to the call's socket and asks to watch; false, with the
  /// reason in EndReason, when the call cannot be reached.
  bool Attach(const std::string& socket_path);
  /// Takes in what the door has sent.
  void Update(double now);
  /// Every key but the two of the monitor's own goes to the door while this
  /// monitor holds the keyboard.
  ViewAction HandleKey(const std::string& key, double now);

  /// True once the door has closed the connection.
  bool Ended() const { return connection_.Closed(); }
  /// Why the watch ended (or could not start).
  std::string EndReason() const;
  /// The line under the PC screen: node, caller, the keys, the keyboard.
  std::string OwnLine(double now) const;
  int PollFd() const { return connection_.PollFd(); }
  bool HoldsKeyboard() const { return holds_keyboard_; }

 private:
  void ShowNotice(std::string text, double now);

  int node_;
  PcScreen& screen_;
  MonitorConnection connection_;
  std::string caller_;
  bool holds_keyboard_ = false;
  std::string notice_;
  double notice_until_ = 0;
  std::string end_reason_;
};

}  // namespace vistrels
