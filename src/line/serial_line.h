// Direct mode: a COM port as a serial device (termios, DCD, HUPCL cleared).
#pragma once
#include <map>
#include <string>
#include <utility>

#include "line/descriptor_line.h"
#include "platform/descriptor_state.h"

namespace vistrels {

/// The devices the sysop named for COM ports (VISTRELS_COM1=/dev/ttyUSB0,
/// or a pty for testing), by port number.
using ComDevices = std::map<int, std::string>;

/// The device that serves COM port N: the one named for it when there is
/// one; otherwise COM N is /dev/ttyS<N-1>. A port below 1 has no device
/// unless one is named for it.
std::string SerialDevicePath(int com_port, const ComDevices& named);

/// A tty device driven directly, what direct mode opens. The line speed and
/// format are left as the BBS set them; flow control is RTS/CTS plus
/// XON/XOFF; HUPCL is cleared so that closing never hangs up the caller.
/// Carrier is the DCD modem line; a device without modem lines (a pty)
/// counts as carrier present until it hangs up.
class SerialLine : public DescriptorLine {
 public:
  explicit SerialLine(ComDevices named) : named_(std::move(named)) {}
  ~SerialLine() override { Close(); }

  /// Opens the port's device and returns 0. A device that cannot be opened
  /// leaves the line open with no carrier: the caller cannot be reached, so
  /// the call ends as a lost carrier rather than running unseen.
  int Open(const PortSettings& settings) override;
  /// Puts the device's settings back (HUPCL stays cleared) and closes it.
  void Close() override;
  bool IsOpen() const override { return Attached() || unreachable_; }
  bool CharWaiting() override;
  void Send(std::string_view bytes) override;
  bool NoCarrier() override;

 protected:
  bool CarrierDropped() override;

 private:
  void ConfigureTerminal();

  ComDevices named_;
  int fd_ = -1;
  bool unreachable_ = false;
  SavedDescriptorState state_;
};

}  // namespace vistrels
