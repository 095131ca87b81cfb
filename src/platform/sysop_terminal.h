// The sysop's terminal as an interface: a PcScreen shown, PC key codes read,
// a shell run, so that the door is testable without one.
#pragma once
#include <string>

#include "terminal/pc_screen.h"

namespace vistrels {

/// The sysop's terminal: shows the PcScreen and reads the local keyboard.
/// Keys come as the PC reports them: one character, or character 0 followed
/// by the scan code for extended keys (arrows, Home, F1-F10, Alt+letter).
class SysopTerminal {
 public:
  virtual ~SysopTerminal() = default;
  /// Brings the terminal up to date with the screen.
  virtual void Render(const PcScreen& screen) = 0;
  /// The next key without waiting: "" when none.
  virtual std::string ReadKey() = 0;
  /// A descriptor to wait on for keys, or -1.
  virtual int PollFd() const = 0;
  /// True when keys already read from the terminal wait to be taken, where
  /// waiting on PollFd would not see them.
  virtual bool KeyBuffered() const { return false; }
  /// Told by the wait on PollFd: true when it saw nothing to read, so
  /// ReadKey need not look until the next wait; false when a wait begins.
  virtual void SetNothingToRead(bool) {}
  /// Gives the terminal back in its normal mode (for the sysop's shell)...
  virtual void Suspend() = 0;
  /// ...and takes it again afterwards.
  virtual void Resume() = 0;
  /// Runs the sysop's login shell ($SHELL, else /bin/sh) interactively on
  /// this terminal, in its normal mode, and waits until the sysop leaves it.
  virtual void RunShell() = 0;
};

}  // namespace vistrels
