// The RLogin protocol on the caller's line: the client's start (three NUL-ended
// fields after a NUL), the window-size messages taken out of the stream, and the
// caller's line ends read as the telnet line reads them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vistrels {

/// The three fields of an RLogin start, as the client sent them.
struct RloginStart {
  std::string client_user;
  std::string server_user;
  std::string terminal;  // "type/speed", e.g. "ansi/38400"
};

/// The caller's window, as a window-size message gave it.
struct WindowSize {
  uint16_t rows = 0, columns = 0, x_pixels = 0, y_pixels = 0;
  bool operator==(const WindowSize&) const = default;
};

enum class RloginStage { kStarting, kStarted, kRefused };

/// Why a start was refused.
enum class RloginRefusal { kNone, kNoLeadingNul, kFieldTooLong };

/// The RLogin protocol, fed the received bytes; it does no I/O. Until the start
/// is complete every byte belongs to it; a start that does not begin with a NUL,
/// or has a field longer than kLongestField, is refused and nothing after it is
/// read. Once started, the data comes back with every window-size message
/// (0xFF 0xFF 's' 's', then rows, columns, x and y pixels, two bytes each, high
/// byte first) removed, and each line end (CR LF, CR NUL or CR) as one CR. A
/// message or line end split between two calls is resumed by the second.
class RloginFilter {
 public:
  /// The longest client user, server user or terminal field taken.
  static constexpr size_t kLongestField = 64;
  /// The server's answer to a complete start.
  static constexpr char kStartAnswer = '\0';
  /// The urgent byte that asks the client for its window size.
  static constexpr char kWindowSizeRequest = '\x80';

  std::string Receive(std::string_view bytes);
  RloginStage Stage() const { return stage_; }
  RloginRefusal Refusal() const { return refusal_; }
  /// The start's fields; complete once Stage() is kStarted.
  const RloginStart& Start() const { return start_; }
  /// The last window size the client reported, if any.
  const std::optional<WindowSize>& Window() const { return window_; }

 private:
  void TakeStartByte(char byte);
  void TakeDataByte(char byte, std::string& data);
  void KeepData(char byte, std::string& data);
  void EndWindowMessage();

  static constexpr size_t kMarkerSize = 4;    // 0xFF 0xFF 's' 's'
  static constexpr size_t kMessageSize = 12;  // the marker and four numbers

  RloginStage stage_ = RloginStage::kStarting;
  RloginRefusal refusal_ = RloginRefusal::kNone;
  RloginStart start_;
  int fields_ended_ = -1;  // -1 until the leading NUL, then the fields ended so far
  std::string message_;    // the bytes of a window-size message so far
  bool after_cr_ = false;
  std::optional<WindowSize> window_;
};

}  // namespace vistrels
