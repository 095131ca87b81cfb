// The caller's connection as the door sees it: the serial-library
// operations, the carrier-loss event and how a port is asked to open.
#pragma once
#include <string>
#include <string_view>

#include "line/line_options.h"
#include "terminal/caller_charset.h"

namespace vistrels {

/// How the door asks for its port to be opened.
struct PortSettings {
  int com_port = 1;     // 1 = COM1
  bool fossil = false;  // FOSSIL mode (/FD): the BBS's connection on stdin/stdout
  int irq = 0;          // direct mode only; 0 = the port's usual line
  bool telnet = true;   // a socket handed over speaks telnet; off: bytes pass untouched
  /// FOSSIL mode: a descriptor the BBS handed over (DOOR32.SYS), carrying the
  /// call both ways in place of standard input and output; -1 for none.
  int descriptor = -1;
  /// kAuto: telnet on a socket as `telnet` says; else the protocol named.
  LineProtocol protocol = LineProtocol::kAuto;
  /// A telnet line asks the caller's client for its USER (NEW-ENVIRON).
  bool ask_user = false;
};

/// What the caller's end said of the caller as the line began: an RLogin
/// start's fields, a telnet client's USER, or why the start was refused.
struct LineLogin {
  enum class Source { kNone, kRlogin, kTelnetUser, kRefused };
  Source source = Source::kNone;
  std::string client_user;
  std::string server_user;  // telnet's USER goes here
  std::string terminal;     // RLogin's "type/speed"
  /// kRefused: why, for the sysop.
  std::string refusal;
  /// The address the caller's socket comes from ("" when the line is no IP
  /// socket), for the door server's check of its member boards.
  std::string peer = {};
};

/// The answer a FOSSIL driver gives to its initialise call.
inline constexpr int kFossilAnswer = 0x1954;

/// The caller's connection. Besides the serial-library operations it carries
/// the carrier-loss event: a line that finds carrier gone while checking for
/// input or sending raises it, and the door delivers it at its next check point.
class Line {
 public:
  virtual ~Line() = default;

  /// Opens (or re-attaches) the port. Returns the FOSSIL answer in FOSSIL
  /// mode (kFossilAnswer when a driver answers), 0 in direct mode.
  virtual int Open(const PortSettings& settings) = 0;
  /// Detaches from the port; never hangs up the caller. Harmless when not open.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void PurgeInput() = 0;
  /// True when a received byte waits. May raise the carrier-loss event.
  virtual bool CharWaiting() = 0;
  /// The next received byte, 0 at once when none waits.
  virtual int ReadChar() = 0;
  /// Sends every byte; does nothing while no port is open. May raise the
  /// event. A line may collect what is sent until the next Flush.
  virtual void Send(std::string_view bytes) = 0;
  /// Writes out whatever Send has collected. The door flushes before every
  /// wait for input, pause or sleep; Close flushes too. May raise the event.
  virtual void Flush() {}
  /// True when carrier is gone; false when no port is open.
  virtual bool NoCarrier() = 0;
  /// A descriptor to wait on for received bytes, or -1.
  virtual int PollFd() const = 0;
  /// True when received bytes wait in the line's own buffer, where waiting
  /// on PollFd would not see them.
  virtual bool InputBuffered() const { return false; }
  /// Told by the wait on PollFd: true when it saw nothing to read (no byte,
  /// no hang-up), so checks until the next wait need not read; false when
  /// a wait begins.
  virtual void SetNothingToRead(bool) {}
  /// The caller's character set from now on, kept across Close and Open:
  /// the door's bytes are translated for it on the way out and the caller's
  /// typing back into CP437 on the way in.
  virtual void SetCharset(CallerCharset charset) = 0;
  /// The login the line's protocol carried, once open.
  virtual LineLogin Login() const { return {}; }

  void EnableCarrierEvent(bool enabled) { event_enabled_ = enabled; }
  bool CarrierEventEnabled() const { return event_enabled_; }
  /// True once when an enabled event is pending; clears it.
  bool TakeCarrierEvent() {
    if (!event_enabled_ || !event_raised_) return false;
    event_raised_ = false;
    return true;
  }

 protected:
  void RaiseCarrierLoss() { event_raised_ = true; }

 private:
  bool event_enabled_ = false;
  bool event_raised_ = false;
};

}  // namespace vistrels
