// How the caller's line is to speak: telnet on a socket or not, telnet or
// RLogin whatever the line, and the caller's character set, as the sysop's
// settings chose them.
#pragma once

namespace vistrels {

/// The caller's character set as the sysop chose it; kAuto asks the
/// caller's terminal (DetectAnsi) and stays CP437 until it has answered.
enum class CharsetChoice { kCp437, kUtf8, kAuto };

/// The protocol on the caller's line: kAuto speaks telnet on a socket (unless
/// telnet is off) and nothing on a pty or pipes; kTelnet and kRlogin speak
/// theirs on whatever the line is (a door server's socket, socat's pipes).
enum class LineProtocol { kAuto, kTelnet, kRlogin };

struct LineOptions {
  /// Telnet on a socket line; off for a BBS that strips telnet itself (the
  /// bytes then pass untouched).
  bool telnet = true;
  CharsetChoice charset = CharsetChoice::kCp437;
  LineProtocol protocol = LineProtocol::kAuto;
};

}  // namespace vistrels
