// One call the web view watches: a single view-only monitor connection to its
// node socket, shared by every web watcher of that node.
#pragma once
#include <string>

#include "monitor/monitor_connection.h"
#include "monitor/monitor_protocol.h"
#include "terminal/pc_screen.h"

namespace vistrels {

/// The door's frames taken in: the summary, the sysop screen and, from it,
/// the caller's view the watchers are sent. It never sends a key.
class WatchedCall {
 public:
  WatchedCall(int node, bool show_names) : node_(node), show_names_(show_names) {}
  /// Connects and asks to view (never to hold the keyboard); false when
  /// nobody answers on the socket.
  bool Open(const std::string& socket_path);
  /// Takes in what the door has sent; true when the summary, the view or
  /// the end changed.
  bool Take();

  int Node() const { return node_; }
  int PollFd() const { return connection_.PollFd(); }
  bool HasScreen() const { return has_screen_; }
  /// The caller's view: what a watcher's cells show.
  const PcScreen& View() const { return view_; }
  const CallSummary& Summary() const { return summary_; }
  bool Ended() const { return connection_.Closed(); }
  /// Why the door closed the connection ("The call has ended", a refusal).
  std::string EndReason() const;

 private:
  void Apply(const Frame& frame, bool& changed);

  int node_;
  bool show_names_;
  MonitorConnection connection_;
  PcScreen screen_, view_;
  bool has_screen_ = false;
  CallSummary summary_;
  std::string end_reason_;
};

}  // namespace vistrels
