// Encoding and decoding of the monitor frames: headers, the call summary and
// the screen as a snapshot or as runs of changed cells.
#include "monitor/monitor_protocol.h"

#include <charconv>

#include "terminal/caller_charset.h"

namespace vistrels {
namespace {

// Turns frames, call summaries and screens into bytes and back, with no state beyond the reader's
// buffer. EncodeFrame wraps a payload that EncodeSummary, EncodeScreen or EncodeChanges has built;
// at the other end FrameReader cuts the byte stream into frames again, and DecodeSummary,
// ApplyScreen or ApplyChanges reads the payload. Changes only fit the screen they were computed
// from, so a receiver needs a whole screen first and then each change in order. Rows and columns
// count from 1.
constexpr size_t kCursorBytes = 3;
constexpr size_t kRunHeader = 3;
// Unchanged cells shorter than this between two changed ones are sent
// again rather than starting a new run (a run header costs 3 bytes).
constexpr int kLongestGapInRun = 2;

// Text for one "name=value" line: no line ends inside.
std::string LineValue(std::string_view text) {
  std::string value;
  for (char c : text) value += (c == '\n' || c == '\r') ? ' ' : c;
  return value;
}

// Text that does not start with a number gives 0, since from_chars leaves value alone when it
// fails; anything after the number is ignored.
int Number(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string Cursor(const PcScreen& screen) {
  return {static_cast<char>(screen.CursorRow()), static_cast<char>(screen.CursorColumn()),
          static_cast<char>(screen.CursorVisible() ? 1 : 0)};
}

uint8_t Byte(std::string_view payload, size_t at) { return static_cast<uint8_t>(payload[at]); }

// The size is tested first, so no byte is read past the end of a short payload. The visibility
// byte may hold any value.
bool ValidCursor(std::string_view payload) {
  return payload.size() >= kCursorBytes && Byte(payload, 0) >= 1 &&
         Byte(payload, 0) <= PcScreen::kRows && Byte(payload, 1) >= 1 &&
         Byte(payload, 1) <= PcScreen::kColumns;
}

void SetCursor(PcScreen& screen, std::string_view payload) {
  screen.MoveCursor(Byte(payload, 0), Byte(payload, 1));
  screen.ShowCursor(Byte(payload, 2) != 0);
}

void AppendCells(std::string& out, const PcScreen& screen, int row, int first, int last) {
  for (int column = first; column <= last; ++column) {
    const Cell& cell = screen.At(row, column);
    out += static_cast<char>(cell.ch);
    out += static_cast<char>(cell.attr);
  }
}

void AppendRowChanges(std::string& out, const PcScreen& before, const PcScreen& after, int row) {
  int column = 1;
  while (column <= PcScreen::kColumns) {
    if (before.At(row, column) == after.At(row, column)) {
      ++column;
      continue;
    }
    int first = column, last = column;
    // With changes in columns 5 and 7, next reaches 7 at a distance of 2 from last, so one run
    // covers 5 to 7. With changes in 5 and 8 the loop stops at 8, which then starts a run of its
    // own.
    for (int next = column + 1; next <= PcScreen::kColumns && next - last <= kLongestGapInRun;
         ++next)
      if (!(before.At(row, next) == after.At(row, next))) last = next;
    out += static_cast<char>(row);
    out += static_cast<char>(first);
    out += static_cast<char>(last - first + 1);
    AppendCells(out, after, row, first, last);
    column = last + 1;
  }
}

}  // namespace

std::string EncodeFrame(FrameType type, std::string_view payload) {
  // The length field holds 16 bits; a longer payload would announce a wrong length and put the
  // reader out of step.
  if (payload.size() > kMaxFramePayload) payload = payload.substr(0, kMaxFramePayload);
  // A payload of 300 bytes gets the length bytes 1 and 44.
  std::string frame{static_cast<char>(type), static_cast<char>(payload.size() >> 8),
                    static_cast<char>(payload.size() & 0xFF)};
  frame.append(payload);
  return frame;
}

void FrameReader::Feed(std::string_view bytes) {
  // Bytes already handed out are removed here and not in Next, so many small frames from one feed
  // shift the buffer once, not once per frame.
  buffer_.erase(0, read_);
  read_ = 0;
  buffer_.append(bytes);
}

std::optional<Frame> FrameReader::Next() {
  if (Pending() < kFrameHeaderSize) return std::nullopt;
  const char* header = buffer_.data() + read_;
  // Read through uint8_t because char may be signed: a length byte of 0xC8 could otherwise count
  // as -56.
  size_t length =
      static_cast<size_t>(static_cast<uint8_t>(header[1]) << 8 | static_cast<uint8_t>(header[2]));
  if (Pending() < kFrameHeaderSize + length) return std::nullopt;
  Frame frame{header[0], buffer_.substr(read_ + kFrameHeaderSize, length)};
  read_ += kFrameHeaderSize + length;
  return frame;
}

std::string EncodeSummary(const CallSummary& summary) {
  return "node=" + std::to_string(summary.node) +
         "\ncaller=" + LineValue(Cp437ToUtf8(summary.caller)) +
         "\nleft=" + std::to_string(summary.time_left) + "\ndoing=" + LineValue(summary.activity) +
         "\nidle=" + std::to_string(summary.idle_seconds) + "\n";
}

// The caller's name stays in UTF-8 here, unlike the CP437 that EncodeSummary takes. Only the first
// '=' splits a line, so a value may contain others; a missing name keeps its default.
CallSummary DecodeSummary(std::string_view payload) {
  CallSummary summary;
  while (!payload.empty()) {
    size_t end = payload.find('\n');
    std::string_view line = payload.substr(0, end);
    payload = end == std::string_view::npos ? std::string_view{} : payload.substr(end + 1);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view name = line.substr(0, equals), value = line.substr(equals + 1);
    if (name == "node") summary.node = Number(value);
    if (name == "caller") summary.caller = std::string(value);
    if (name == "left") summary.time_left = Number(value);
    if (name == "doing") summary.activity = std::string(value);
    if (name == "idle") summary.idle_seconds = Number(value);
  }
  return summary;
}

std::string EncodeScreen(const PcScreen& screen) {
  std::string out = Cursor(screen);
  for (int row = 1; row <= PcScreen::kRows; ++row)
    AppendCells(out, screen, row, 1, PcScreen::kColumns);
  return out;
}

std::string EncodeChanges(const PcScreen& before, const PcScreen& after) {
  std::string runs;
  for (int row = 1; row <= PcScreen::kRows; ++row) AppendRowChanges(runs, before, after, row);
  std::string cursor = Cursor(after);
  // A cursor move alone still gives a payload of 3 bytes.
  if (runs.empty() && cursor == Cursor(before)) return "";
  return cursor + runs;
}

bool ApplyScreen(PcScreen& screen, std::string_view payload) {
  constexpr size_t kCells = PcScreen::kRows * PcScreen::kColumns;
  // Exactly one size is accepted: 3 cursor bytes and 2 for each of the 2000 cells, 4003 in all.
  if (payload.size() != kCursorBytes + 2 * kCells || !ValidCursor(payload)) return false;
  for (size_t i = 0; i < kCells; ++i) {
    size_t at = kCursorBytes + 2 * i;
    screen.Put(static_cast<int>(i / PcScreen::kColumns) + 1,
               static_cast<int>(i % PcScreen::kColumns) + 1,
               {Byte(payload, at), Byte(payload, at + 1)});
  }
  SetCursor(screen, payload);
  return true;
}

bool ApplyChanges(PcScreen& screen, std::string_view payload) {
  if (!ValidCursor(payload)) return false;
  // Check every run first so that a bad payload changes nothing.
  for (size_t at = kCursorBytes; at < payload.size();) {
    if (payload.size() - at < kRunHeader) return false;
    int row = Byte(payload, at), column = Byte(payload, at + 1), count = Byte(payload, at + 2);
    // On 80 columns a run that starts in column 79 may hold at most 2 cells.
    if (row < 1 || row > PcScreen::kRows || column < 1 || count < 1 ||
        column + count - 1 > PcScreen::kColumns ||
        payload.size() - at - kRunHeader < 2 * static_cast<size_t>(count))
      return false;
    at += kRunHeader + 2 * count;
  }
  for (size_t at = kCursorBytes; at < payload.size();) {
    int row = Byte(payload, at), column = Byte(payload, at + 1), count = Byte(payload, at + 2);
    at += kRunHeader;
    for (int i = 0; i < count; ++i, at += 2)
      screen.Put(row, column + i, {Byte(payload, at), Byte(payload, at + 1)});
  }
  SetCursor(screen, payload);
  return true;
}

}  // namespace vistrels
