// How the caller's line is to speak: telnet on a socket or not, and the
// caller's character set, as the sysop's settings chose them.
#pragma once

namespace vistrels {

/// The caller's character set as the sysop chose it; kAuto asks the
/// caller's terminal (DetectAnsi) and stays CP437 until it has answered.
enum class CharsetChoice { kCp437, kUtf8, kAuto };

struct LineOptions {
  /// Telnet on a socket line; off for a BBS that strips telnet itself (the
  /// bytes then pass untouched).
  bool telnet = true;
  CharsetChoice charset = CharsetChoice::kCp437;
};

}  // namespace vistrels
