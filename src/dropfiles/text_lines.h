// The text drop files' line loop (fed piece by piece, bounded), joining,
// substrings and time texts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/caller_record.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace vistrels {

/// The lines of a text drop file as the readers see them.
struct TextLines {
  /// Exactly the reader's line limit of entries; lines the file lacked are empty.
  std::vector<std::string> lines;
  /// "\r\n" or "\n", whichever ended the first line; "\r\n" when no line had an end.
  std::string line_end;
  /// How many lines the file had, up to the limit.
  size_t lines_read = 0;
  /// The lines after the limit, as read, when they were asked for.
  std::vector<std::string> lines_past_limit;
  /// Line n, counted from 1 (1 <= n <= the limit).
  const std::string& operator[](size_t n) const { return lines[n - 1]; }
};

/// The longest line kept, and how much is kept past the limit: a drop file
/// is read only as far as its lines need, whatever its size.
inline constexpr size_t kLongestLine = 16 * 1024;
inline constexpr size_t kMostBytesPastLimit = 64 * 1024;

/// The text-line loop, fed a file's bytes in pieces: up to `limit` lines, each
/// ended by CR LF or LF alone, blanks trimmed at both ends when `trim`. A
/// Ctrl-Z ends the text, as it does for DOS. Lines after the limit are not
/// looked at unless `keep_past_limit`; then they are kept as read, up to
/// kMostBytesPastLimit. A line is kept up to kLongestLine characters.
class TextLineLoop {
 public:
  TextLineLoop(size_t limit, bool trim, bool keep_past_limit = false);
  /// Takes the next bytes; false once no further byte can matter.
  bool Feed(std::string_view bytes);
  /// The lines, once the bytes are all fed (or Feed said enough).
  TextLines Finish();

 private:
  void EndLine();
  bool Done() const;

  size_t limit_;
  bool trim_;
  bool keep_past_limit_;
  bool ended_ = false;  // a Ctrl-Z was seen
  bool line_end_known_ = false;
  bool line_open_ = false;
  char previous_ = 0;
  std::string line_;
  size_t bytes_past_limit_ = 0;
  TextLines result_;
};

/// The loop over bytes held whole.
TextLines SplitTextLines(std::string_view bytes, size_t limit, bool trim);

/// The lines joined, each followed by `line_end`.
std::string JoinTextLines(const std::vector<std::string>& lines, std::string_view line_end);

/// Substrings that never reach outside the text: `length` characters from the
/// 1-based position `start` (all the rest when omitted), clipped at the end.
std::string Mid(std::string_view text, size_t start, size_t length = std::string_view::npos);
std::string Left(std::string_view text, size_t length);
std::string Right(std::string_view text, size_t length);

/// A value forced into the int16 range, so that a sum or product of fields never wraps.
int16_t ClampToInt16(int64_t value);

/// "HH:MM" of a moment.
std::string HoursMinutes(const LocalTime& now);
/// Minute of the day from a time text: the number of its first two characters
/// times 60 plus the number of its last two ("10:30" gives 630).
int16_t MinuteFromTimeText(std::string_view time_text);

/// The port number in a com-port name: the number after its first three
/// characters ("COM1:" gives 1). Throws RuntimeError(5, location) when the
/// name is shorter than three characters.
int16_t ComPortNumber(std::string_view com_port_name, int location);
/// A com port above 15 is no port: com port 0 and a local call.
void ApplyHighComPortRule(CallerRecord& caller);

}  // namespace vistrels
