// The framing spoken between a door and the sysop's monitors on a node's
// socket: pure encoding and decoding over bytes, no I/O, so the door, the
// monitor program and a future web view share one definition. See
// docs/monitor-protocol.md.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/pc_screen.h"

namespace vistrels {

/// The kinds of frame. Door to monitor: info, screen, changes, bell,
/// keyboard, notice, end. Monitor to door: watch, key, take, view.
enum class FrameType : char {
  kInfo = 'I',      // the call's summary as "name=value" lines (UTF-8)
  kScreen = 'S',    // the whole screen: cursor, then 2000 cells
  kChanges = 'C',   // cursor, then runs of changed cells
  kBell = 'B',      // the console bell rang once
  kKeyboard = 'H',  // one byte: 1 = this monitor holds the keyboard, 0 = it does not
  kNotice = 'N',    // a line of text for the monitor's own line (UTF-8)
  kEnd = 'E',       // the door is closing this connection; why (UTF-8)
  kWatch = 'W',     // start the screen stream: a screen frame, then changes
  kKey = 'K',       // one PC key: a character, or 0 and the scan code
  kTake = 'T',      // this monitor takes the keyboard
  kView = 'V',      // as watch, for a viewer that never holds the keyboard
};

/// A frame: its type byte, then its payload's length in two bytes (high
/// byte first), then the payload.
struct Frame {
  char type = 0;
  std::string payload;
};

constexpr size_t kFrameHeaderSize = 3;
constexpr size_t kMaxFramePayload = 0xFFFF;

/// The bytes of one frame; a payload longer than kMaxFramePayload is cut.
std::string EncodeFrame(FrameType type, std::string_view payload);

/// Push-style reader: feed it bytes as they arrive (a frame may be split
/// across reads), then take the whole frames.
class FrameReader {
 public:
  void Feed(std::string_view bytes);
  /// The next whole frame, or nullopt until more bytes come. Its cost does
  /// not grow with what is still held.
  std::optional<Frame> Next();
  /// Bytes held that do not yet make a whole frame.
  size_t Pending() const { return buffer_.size() - read_; }

 private:
  std::string buffer_;
  size_t read_ = 0;  // bytes at the front of buffer_ already handed out
};

/// What a monitor shows about a call in its list of nodes.
struct CallSummary {
  int node = 0;
  std::string caller;    // CP437, as the drop file has it
  int time_left = 0;     // minutes
  std::string activity;  // what the caller is doing
  int idle_seconds = 0;  // since the last key
  bool operator==(const CallSummary&) const = default;
};

/// An info frame's payload: "node=", "caller=", "left=", "doing=", "idle="
/// lines, each ended by LF; the caller's name in UTF-8.
std::string EncodeSummary(const CallSummary& summary);
/// The summary from an info payload; unknown names are skipped.
CallSummary DecodeSummary(std::string_view payload);

/// A screen frame's payload: cursor row, column, visibility (one byte
/// each), then every cell row by row as character and attribute.
std::string EncodeScreen(const PcScreen& screen);
/// A changes frame's payload that turns `before` into `after`: the cursor
/// as in a screen frame, then runs of row, column, count (one byte each)
/// followed by count cells. Empty when nothing differs.
std::string EncodeChanges(const PcScreen& before, const PcScreen& after);
/// Apply a screen or changes payload; false (screen untouched) when the
/// payload is malformed.
bool ApplyScreen(PcScreen& screen, std::string_view payload);
bool ApplyChanges(PcScreen& screen, std::string_view payload);

}  // namespace vistrels
