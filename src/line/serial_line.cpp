// Direct mode: a COM port as a serial device (termios, DCD, HUPCL cleared).
#include "line/serial_line.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vistrels {

// A named device wins, whatever the number. Otherwise COM3 gives /dev/ttyS2, and a number below 1
// gives an empty path, which Open treats as a failure.
std::string SerialDevicePath(int com_port, const ComDevices& named) {
  auto device = named.find(com_port);
  if (device != named.end()) return device->second;
  if (com_port < 1) return "";
  return "/dev/ttyS" + std::to_string(com_port - 1);
}

int SerialLine::Open(const PortSettings& settings) {
  Close();
  std::string path = SerialDevicePath(settings.com_port, named_);
  fd_ = path.empty() ? -1 : open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ == -1 || !state_.Capture(fd_, HUPCL)) {
    if (fd_ != -1) close(fd_);
    fd_ = -1;
    // Open returns 0 either way, so a failure shows up as a lost carrier: CharWaiting and Send
    // raise the event until the next Close.
    unreachable_ = true;
    return 0;
  }
  ConfigureTerminal();
  Attach(fd_, fd_);
  return 0;
}

void SerialLine::ConfigureTerminal() {
  if (!state_.IsTerminal()) return;
  termios settings = RawMode(state_.Found(), /*keep_format=*/true);
  settings.c_iflag |= IXON | IXOFF;
  settings.c_cflag |= CRTSCTS;
  // With HUPCL set, the last close of the device would drop the modem lines and hang up the
  // caller.
  settings.c_cflag &= ~HUPCL;
  tcsetattr(fd_, TCSANOW, &settings);
}

void SerialLine::Close() {
  unreachable_ = false;
  if (fd_ == -1) return;
  // Detach writes out collected output, so it needs the descriptor open and the door's settings
  // still in force; Restore needs it open too.
  Detach();
  state_.Restore();
  close(fd_);
  fd_ = -1;
}

bool SerialLine::CharWaiting() {
  if (!unreachable_) return DescriptorLine::CharWaiting();
  RaiseCarrierLoss();
  return false;
}

void SerialLine::Send(std::string_view bytes) {
  if (!unreachable_) return DescriptorLine::Send(bytes);
  RaiseCarrierLoss();
}

bool SerialLine::NoCarrier() { return unreachable_ || DescriptorLine::NoCarrier(); }

// A hang-up seen by poll settles it; otherwise the carrier-detect line decides. If that can't be
// read, ENOTTY and EINVAL mean carrier holds, while another error, such as EIO, counts as a drop.
bool SerialLine::CarrierDropped() {
  pollfd entry{fd_, POLLIN, 0};
  // A hang-up would have ended the last wait.
  if (!NothingToRead() && poll(&entry, 1, 0) > 0 &&
      (entry.revents & (POLLHUP | POLLERR | POLLNVAL)))
    return true;
  int modem_lines = 0;
  if (ioctl(fd_, TIOCMGET, &modem_lines) == 0) return (modem_lines & TIOCM_CAR) == 0;
  // No modem lines (a pty, a plain file): carrier lasts until a hang-up.
  return errno != ENOTTY && errno != EINVAL;
}

}  // namespace vistrels
