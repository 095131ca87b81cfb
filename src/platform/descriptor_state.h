// A descriptor's termios settings and flags saved and put back, and raw
// mode, so that the door leaves every terminal as it found it.
#pragma once
#include <termios.h>

#include <string>
#include <string_view>

namespace vistrels {

/// A descriptor's terminal settings and file status flags as they were found,
/// put back by Restore, by the destructor, and by the signal module on a fatal
/// signal or at exit, so that every way out leaves the terminal as it was.
class SavedDescriptorState {
 public:
  SavedDescriptorState() = default;
  ~SavedDescriptorState() { Restore(); }
  SavedDescriptorState(const SavedDescriptorState&) = delete;
  SavedDescriptorState& operator=(const SavedDescriptorState&) = delete;

  /// Records the state of fd (replacing an earlier capture, which is put back
  /// first). The state put back is the one found minus the given control
  /// flags. False when fd is not an open descriptor.
  bool Capture(int fd, tcflag_t clear_control_flags = 0);
  /// Bytes the fatal-signal path writes before the settings (for example the
  /// sequences that leave a full-screen program's modes).
  void SetExitBytes(std::string_view bytes);
  /// True when the captured descriptor is a terminal.
  bool IsTerminal() const { return tty_; }
  /// The terminal settings as found (meaningful when IsTerminal()).
  const termios& Found() const { return found_; }
  /// Puts the descriptor back; harmless when nothing is captured.
  void Restore();

 private:
  void Register();

  int fd_ = -1;
  bool tty_ = false;
  termios found_{};
  termios restore_{};
  int flags_ = -1;
  std::string exit_bytes_;
  int slot_ = -1;
};

/// The settings of a raw 8-bit terminal: no echo, no line editing, no
/// signals from keys, no CR/LF translation either way, one byte at a time.
/// Speed, character size, parity and stop bits are left as they were when
/// keep_format is true; otherwise the line is set to 8 bits, no parity.
termios RawMode(const termios& from, bool keep_format);

}  // namespace vistrels
