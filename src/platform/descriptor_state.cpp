// A descriptor's termios settings and flags saved and put back, and raw
// mode, so that the door leaves every terminal as it found it.
#include "platform/descriptor_state.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/signals.h"

namespace vistrels {

// Records a descriptor's file flags and, on a terminal, its settings, and keeps them registered
// with the signals code until Restore puts them back. A second Capture first restores the earlier
// descriptor. The control flags passed in are cleared only in the copy to be restored, not on the
// terminal now.
bool SavedDescriptorState::Capture(int fd, tcflag_t clear_control_flags) {
  Restore();
  int flags = fcntl(fd, F_GETFL);
  if (flags == -1) return false;
  fd_ = fd;
  flags_ = flags;
  tty_ = tcgetattr(fd, &found_) == 0;
  restore_ = found_;
  restore_.c_cflag &= ~clear_control_flags;
  Register();
  return true;
}

void SavedDescriptorState::SetExitBytes(std::string_view bytes) {
  exit_bytes_ = bytes;
  if (fd_ != -1) Register();
}

void SavedDescriptorState::Register() {
  // The old registration is replaced, so new exit bytes do not leave two entries.
  UnregisterRestore(slot_);
  slot_ = RegisterRestore({.fd = fd_,
                           .tty = tty_ ? &restore_ : nullptr,
                           .file_flags = flags_,
                           .exit_bytes = exit_bytes_});
}

void SavedDescriptorState::Restore() {
  if (fd_ == -1) return;
  UnregisterRestore(slot_);
  slot_ = -1;
  if (tty_) tcsetattr(fd_, TCSANOW, &restore_);
  fcntl(fd_, F_SETFL, flags_);
  // Marks nothing as captured, so a repeated Restore does nothing.
  fd_ = -1;
  tty_ = false;
}

termios RawMode(const termios& from, bool keep_format) {
  termios raw = from;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CREAD;
  if (!keep_format) {
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
  }
  // A blocking read waits for at least one byte, with no timeout.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace vistrels
