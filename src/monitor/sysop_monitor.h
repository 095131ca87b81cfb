// The sysop's monitors of a remote call: other terminals that watch the
// call's sysop screen and press the sysop keys, as the local console does.
#pragma once
#include <string>

#include "monitor/monitor_protocol.h"
#include "terminal/pc_screen.h"

namespace vistrels {

/// Where a call offers its sysop side to monitors. Nothing it does may make
/// the door wait: a monitor that cannot keep up is dropped.
class SysopMonitor {
 public:
  virtual ~SysopMonitor() = default;
  /// Starts offering the call as this node; false when it cannot be offered
  /// (the call then goes on without monitors).
  virtual bool Offer(int node) = 0;
  /// Why the last Offer failed, for the sysop's log.
  virtual const std::string& FailureReason() const = 0;
  /// Brings every monitor up to date with the screen and the call's summary.
  virtual void Publish(const PcScreen& screen, const CallSummary& summary) = 0;
  /// Takes in what monitors sent (new monitors, keys, requests) without waiting.
  virtual void Service() = 0;
  /// The next key from the monitor that holds the keyboard, or "" when none.
  /// Keys are PC keys, as SysopTerminal::ReadKey gives them.
  virtual std::string ReadKey() = 0;
  /// True when keys already taken in wait to be read.
  virtual bool KeyBuffered() const = 0;
  /// A descriptor that is readable when Service has work, or -1.
  virtual int PollFd() const = 0;
  /// A line of text for the monitor that holds the keyboard.
  virtual void Notice(const std::string& text) = 0;
};

}  // namespace vistrels
