#pragma once
#include "platform/descriptor_line.h"
#include "platform/descriptor_state.h"

namespace vistrels {

/// The connection the BBS hands over on two descriptors (standard input and
/// output unless told otherwise), or on the one descriptor the settings name:
/// a pty, a socket or pipes. FOSSIL mode opens
/// this line; the connection answers like a resident driver when both
/// descriptors are open. While attached, a terminal is in raw 8-bit mode,
/// both descriptors are non-blocking, and a socket on input speaks telnet
/// unless the settings turn telnet off.
/// Close puts them back as they were and leaves the descriptors open, so Open
/// again re-attaches to the same call.
class StdioLine : public DescriptorLine {
 public:
  explicit StdioLine(int in_fd = 0, int out_fd = 1) : in_fd_(in_fd), out_fd_(out_fd) {}
  ~StdioLine() override { Close(); }

  /// Attaches (re-attaches when open). Returns kFossilAnswer when both
  /// descriptors are open, else 0 and the line stays closed. Of the settings
  /// only telnet plays a part: the BBS has set the connection up.
  int Open(const PortSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return Attached(); }

 private:
  void EnterRawMode(const SavedDescriptorState& state, int fd);

  int in_fd_;
  int out_fd_;
  SavedDescriptorState in_state_;
  SavedDescriptorState out_state_;
};

}  // namespace vistrels
