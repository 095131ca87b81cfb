// FOSSIL mode: the connection the BBS hands over on standard input and
// output, or on one descriptor it names.
#pragma once
#include "line/descriptor_line.h"
#include "platform/descriptor_state.h"

namespace vistrels {

/// The connection the BBS hands over on two descriptors (standard input and
/// output unless told otherwise), or on the one descriptor the settings name:
/// a pty, a socket or pipes. FOSSIL mode opens
/// this line; the connection answers like a resident driver when both
/// descriptors are open. While attached, a terminal is in raw 8-bit mode,
/// both descriptors are non-blocking, and a socket on input speaks telnet
/// unless the settings turn telnet off.
/// Close only detaches: the descriptors stay open and in the door's mode, so
/// a caller's keys are neither echoed nor turned into signals by the kernel
/// while detached, and Open again re-attaches to the same call. The settings
/// found go back when the line goes (GiveBack), and on a fatal signal.
class StdioLine : public DescriptorLine {
 public:
  explicit StdioLine(int in_fd = 0, int out_fd = 1) : in_fd_(in_fd), out_fd_(out_fd) {}
  ~StdioLine() override { GiveBack(); }

  /// Attaches (re-attaches when open). Returns kFossilAnswer when both
  /// descriptors are open, else 0 and the line stays closed. Of the settings
  /// only the protocol's play a part (telnet, RLogin, the question for the
  /// telnet client's USER): the BBS has set the connection up.
  int Open(const PortSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return Attached(); }
  /// Detaches and puts both descriptors back as they were found.
  void GiveBack();

 private:
  /// Captures both descriptors' settings and puts them in the door's mode.
  bool TakeOver(int in_fd, int out_fd);
  void EnterRawMode(const SavedDescriptorState& state, int fd);
  /// Output to the null device reaches nobody: the line has no carrier.
  bool CarrierDropped() override { return output_discarded_; }

  int in_fd_;
  int out_fd_;
  SavedDescriptorState in_state_;
  SavedDescriptorState out_state_;
  bool captured_ = false;
  bool output_discarded_ = false;
};

}  // namespace vistrels
