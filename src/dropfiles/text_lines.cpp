#include "dropfiles/text_lines.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/errors.h"

namespace vistrels {
namespace {

constexpr char kCtrlZ = 0x1A;

std::string_view LineEndOf(std::string_view bytes) {
  size_t newline = bytes.find('\n');
  if (newline != std::string_view::npos && (newline == 0 || bytes[newline - 1] != '\r'))
    return "\n";
  return "\r\n";
}

}  // namespace

TextLines SplitTextLines(std::string_view bytes, size_t limit, bool trim) {
  bytes = bytes.substr(0, bytes.find(kCtrlZ));
  TextLines result{std::vector<std::string>(limit), std::string(LineEndOf(bytes))};
  size_t position = 0;
  for (size_t i = 0; i < limit && position < bytes.size(); ++i) {
    size_t newline = bytes.find('\n', position);
    size_t end = newline == std::string_view::npos ? bytes.size() : newline;
    std::string_view line = bytes.substr(position, end - position);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    result.lines[i] = trim ? Trim(line) : std::string(line);
    position = end + 1;
    result.lines_read = i + 1;
  }
  return result;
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
  if (start < 1 || start > text.size()) return "";
  return std::string(text.substr(start - 1, length));
}

std::string Left(std::string_view text, size_t length) {
  return std::string(text.substr(0, length));
}

std::string Right(std::string_view text, size_t length) {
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

int16_t MinuteOfDay(const LocalTime& now) { return ClampToInt16(now.hour * 60 + now.minute); }

int16_t MinuteFromTimeText(std::string_view time_text) {
  return ClampToInt16(int64_t{TextToInt16(Left(time_text, 2))} * 60 +
                      TextToInt16(Right(time_text, 2)));
}

int16_t ComPortNumber(std::string_view com_port_name, int location) {
  if (com_port_name.size() < 3) throw RuntimeError(5, location);
  return TextToInt16(com_port_name.substr(3));
}

void ApplyHighComPortRule(CallerRecord& caller) {
  if (caller.com_port <= 15) return;
  caller.com_port = 0;
  caller.local_flag = 1;
  caller.baud_rate = "LOCAL";
}

}  // namespace vistrels
