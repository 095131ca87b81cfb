// The monitor program's end of a node socket: frames out and in over one
// non-blocking connection.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "monitor/monitor_protocol.h"
#include "monitor/monitor_socket.h"

namespace vistrels {

/// A connection to a call's node socket. Nothing here waits: frames that
/// cannot go at once are kept and go with the next Send or Receive.
class MonitorConnection {
 public:
  /// Connects to the socket; false (with errno set) when nobody answers.
  bool Connect(const std::string& path);
  void Send(FrameType type, std::string_view payload = {});
  /// The frames that have arrived since the last call.
  std::vector<Frame> Receive();
  /// True once the door has closed the connection (or it failed).
  bool Closed() const { return closed_; }
  /// The descriptor to wait on; -1 when not connected.
  int PollFd() const { return closed_ ? -1 : fd_.get(); }

 private:
  void Flush();

  OwnedFd fd_;
  FrameReader reader_;
  std::string queued_;
  bool closed_ = true;
};

}  // namespace vistrels
