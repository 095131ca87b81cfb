// Frames to and from a door over a node socket, never waiting on the door.
#include "monitor/monitor_connection.h"

namespace vistrels {

// Keeps one queue of encoded bytes going out and one reader for bytes coming in, and moves both
// only as far as the socket allows. Connect empties both, so half a frame from an earlier
// connection cannot mix with the next.
bool MonitorConnection::Connect(const std::string& path) {
  fd_ = ConnectSocket(path);
  closed_ = fd_.get() < 0;
  queued_.clear();
  reader_ = FrameReader();
  return !closed_;
}

void MonitorConnection::Send(FrameType type, std::string_view payload) {
  if (closed_) return;
  queued_ += EncodeFrame(type, payload);
  Flush();
}

void MonitorConnection::Flush() {
  long sent = SendAvailable(fd_.get(), queued_);
  if (sent < 0) {
    closed_ = true;
    return;
  }
  queued_.erase(0, static_cast<size_t>(sent));
}

std::vector<Frame> MonitorConnection::Receive() {
  std::vector<Frame> frames;
  if (closed_) return frames;
  if (!queued_.empty()) Flush();
  std::string bytes;
  bool open = ReceiveAvailable(fd_.get(), bytes);
  reader_.Feed(bytes);
  while (std::optional<Frame> frame = reader_.Next()) frames.push_back(std::move(*frame));
  // Set only after the frames are taken, so those that came just before the hang-up still reach
  // the caller.
  if (!open) closed_ = true;
  return frames;
}

}  // namespace vistrels
