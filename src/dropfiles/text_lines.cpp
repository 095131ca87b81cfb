// The text drop files' line loop (fed piece by piece, bounded), joining,
// substrings and time texts.
#include "dropfiles/text_lines.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/errors.h"

namespace vistrels {
namespace {

// Cuts drop-file bytes into lines as they arrive, and holds small text, time and port helpers.
// Feed gathers characters in line_, EndLine stores each finished line, and Finish closes a last
// line that has no newline. Finish moves the result out, so it is called once, after the last
// Feed; a false from Feed means no more bytes are wanted.
constexpr char kCtrlZ = 0x1A;

}  // namespace

TextLineLoop::TextLineLoop(size_t limit, bool trim, bool keep_past_limit)
    : limit_(limit), trim_(trim), keep_past_limit_(keep_past_limit) {
  // Lines the text does not reach stay empty; lines_read tells how many were really there.
  result_.lines.resize(limit);
  result_.line_end = "\r\n";
}

bool TextLineLoop::Done() const {
  if (ended_) return true;
  if (result_.lines_read < limit_) return false;
  return !keep_past_limit_ || bytes_past_limit_ >= kMostBytesPastLimit;
}

void TextLineLoop::EndLine() {
  std::string_view line = line_;
  // line_ may hold one character over the limit, which is cut here; otherwise it is whole, and a
  // CR in previous_ is its last character.
  if (line.size() > kLongestLine) {
    line = line.substr(0, kLongestLine);
  } else if (previous_ == '\r') {
    line.remove_suffix(1);
  }
  if (result_.lines_read < limit_) {
    result_.lines[result_.lines_read++] = trim_ ? Trim(line) : std::string(line);
  } else if (keep_past_limit_) {
    // The 2 stands for the line end, so empty lines count towards the bound too.
    bytes_past_limit_ += line.size() + 2;
    if (bytes_past_limit_ <= kMostBytesPastLimit) result_.lines_past_limit.emplace_back(line);
  }
  line_.clear();
  line_open_ = false;
}

bool TextLineLoop::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (Done()) return false;
    if (c == kCtrlZ) {
      ended_ = true;
      break;
    }
    if (c == '\n') {
      if (!line_end_known_) {
        result_.line_end = previous_ == '\r' ? "\r\n" : "\n";
        line_end_known_ = true;
      }
      EndLine();
      // Without this an empty line after a CRLF would still see the CR and take a character off an
      // empty view.
      previous_ = c;
      continue;
    }
    line_open_ = true;
    // One character more than the longest line keeps a CR that may end it.
    if (line_.size() <= kLongestLine) line_ += c;
    previous_ = c;
  }
  return !Done();
}

TextLines TextLineLoop::Finish() {
  if (line_open_) EndLine();
  return std::move(result_);
}

TextLines SplitTextLines(std::string_view bytes, size_t limit, bool trim) {
  TextLineLoop loop(limit, trim);
  loop.Feed(bytes);
  return loop.Finish();
}

std::string JoinTextLines(const std::vector<std::string>& lines, std::string_view line_end) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += line_end;
  }
  return text;
}

std::string Mid(std::string_view text, size_t start, size_t length) {
  // Positions count from 1: Mid("240315", 3, 2) is "03".
  if (start < 1 || start > text.size()) return "";
  return std::string(text.substr(start - 1, length));
}

std::string Left(std::string_view text, size_t length) {
  return std::string(text.substr(0, length));
}

std::string Right(std::string_view text, size_t length) {
  // The min keeps the unsigned subtraction from wrapping when the text is shorter than length.
  return std::string(text.substr(text.size() - std::min(length, text.size())));
}

int16_t ClampToInt16(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

std::string HoursMinutes(const LocalTime& now) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", now.hour % 100, now.minute % 100);
  return text;
}

// "09:10" gives 9 * 60 + 10 = 550.
int16_t MinuteFromTimeText(std::string_view time_text) {
  return ClampToInt16(int64_t{TextToInt16(Left(time_text, 2))} * 60 +
                      TextToInt16(Right(time_text, 2)));
}

int16_t ComPortNumber(std::string_view com_port_name, int location) {
  // The number starts after three characters, as in COM2; substr would throw on a shorter name.
  if (com_port_name.size() < 3) throw RuntimeError(ErrorNumber::kIllegalFunctionCall, location);
  return TextToInt16(com_port_name.substr(3));
}

void ApplyHighComPortRule(CallerRecord& caller) {
  // Ports up to 15 stay as they are; 16 becomes 0 and the call local.
  if (caller.com_port <= 15) return;
  caller.com_port = 0;
  caller.local_flag = true;
  caller.baud_rate = "LOCAL";
}

}  // namespace vistrels
