// The line the door opens: the stdio line in FOSSIL mode, the serial line in
// direct mode, behind one interface.
#pragma once
#include "line/serial_line.h"
#include "line/stdio_line.h"

namespace vistrels {

/// How the door's line is set up for the whole run.
struct PortLineSettings {
  /// false sends the door's bytes exactly as they are, for a caller's
  /// terminal the lean output stage does not suit.
  bool lean_output = true;
  ComDevices com_devices;
};

/// The line the door opens: FOSSIL mode attaches to the BBS's connection on
/// standard input and output (StdioLine), direct mode drives the COM port's
/// device (SerialLine). The carrier-loss event of whichever is open is
/// passed on as this line's own.
class PortLine : public Line {
 public:
  explicit PortLine(const PortLineSettings& settings, int in_fd = 0, int out_fd = 1);

  /// Closes what was open, then opens the line the settings choose. Returns
  /// kFossilAnswer in FOSSIL mode when both descriptors are open, else 0.
  int Open(const PortSettings& settings) override;
  void Close() override;
  bool IsOpen() const override;
  void PurgeInput() override;
  bool CharWaiting() override;
  int ReadChar() override;
  void Send(std::string_view bytes) override;
  void Flush() override;
  bool NoCarrier() override;
  int PollFd() const override;
  bool InputBuffered() const override;
  void SetNothingToRead(bool nothing) override;
  /// Sets it on both lines, so either keeps it when the port is opened again.
  void SetCharset(CallerCharset charset) override;
  LineLogin Login() const override { return active_ ? active_->Login() : LineLogin{}; }

 private:
  void PassOnEvent();

  StdioLine stdio_;
  SerialLine serial_;
  Line* active_ = nullptr;
};

}  // namespace vistrels
