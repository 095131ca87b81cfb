// GTUSER.BBS: one line of words, read only; its port and node come from the
// door configuration.
#include <algorithm>
#include <array>

#include "dropfiles/drop_file_io.h"
#include "dropfiles/drop_file_registry.h"
#include "dropfiles/text_lines.h"
#include "platform/errors.h"

namespace vistrels {
namespace {

constexpr int kWordCount = 9;

// The security level a GTUSER.BBS letter stands for.
int32_t SecurityFromLetter(unsigned char c) {
  if (c >= '0' && c <= '9') return 110 - c;
  if (c >= 'A' && c <= 'Z') return 117 - c;
  if (c >= 'a' && c <= 'z') return 123 - c;
  return 63;
}

// Words 2 to 9 lie between the first nine blanks; the blank that ends word 7
// is looked for from the second character of that word on. A word whose
// blanks the line does not have is empty.
std::array<std::string, kWordCount + 1> SplitWords(const std::string& line) {
  std::array<size_t, kWordCount + 1> blank;
  blank.fill(std::string::npos);
  blank[1] = line.find(' ');
  for (int k = 2; k <= kWordCount && blank[k - 1] != std::string::npos; ++k)
    blank[k] = line.find(' ', blank[k - 1] + (k == 7 ? 2 : 1));
  std::array<std::string, kWordCount + 1> words;
  for (int k = 2; k <= kWordCount; ++k) {
    if (blank[k] == std::string::npos) break;
    words[k] = Trim(line.substr(blank[k - 1] + 1, blank[k] - blank[k - 1] - 1));
  }
  return words;
}

void ReadSpeeds(const std::string& word, CallerRecord& caller) {
  size_t comma = word.find(',');
  if (comma != std::string::npos) {
    caller.carried.port_rate = TrimLeading(word.substr(0, comma));
    caller.baud_rate = TrimTrailing(word.substr(comma + 1));
  } else {
    caller.baud_rate = word;
  }
  if (Contains(word, "LOCAL")) {
    caller.baud_rate = "LOCAL";
    caller.local_flag = true;
  }
}

void ApplyLine(const DropFileFormatRow& format, const TextLines& lines, CallerRecord& caller,
               const LocalTime& now) {
  caller.drop_file_format = format.code;
  caller.drop_file_line_end = lines.line_end;
  const std::string& line = lines[1];
  if (line.empty()) throw RuntimeError(ErrorNumber::kInputPastEnd, format.check_location);
  std::array<std::string, kWordCount + 1> word = SplitWords(line);
  caller.security_level = SecurityFromLetter(static_cast<unsigned char>(line[0]));
  caller.first_name = word[2];
  caller.carried.last_name = word[3] == ";" ? " " : word[3];
  caller.user_name = caller.first_name + " " + caller.carried.last_name;
  ReadSpeeds(word[5], caller);
  if (word[6] == "ANSI") caller.colour_flag = true;
  caller.last_call_date = word[7];
  caller.logon_time = Right(line, 5);
  caller.logon_minute = MinuteFromTimeText(caller.logon_time);
  int64_t minutes_since_logon = MinuteOfDay(now) - caller.logon_minute;
  caller.time_allowed =
      ClampToInt16(std::min(TextToInt16(word[8]), TextToInt16(word[9])) - minutes_since_logon);
  caller.display_flag = true;
}

// Configuration lines 5 and 6 (the first two after the door's four) give the
// com port and the node number, 1 when absent or below 1; the game's own
// lines follow them.
void TakeConfigurationLines(CallerRecord& caller, std::vector<std::string>* lines) {
  if (!lines) return;
  caller.com_port = 1;
  caller.node_number = 1;
  if (!lines->empty()) {
    caller.carried.com_port_name = (*lines)[0];
    caller.com_port = std::max<int16_t>(TextToInt16((*lines)[0]), 1);
  }
  if (lines->size() > 1) caller.node_number = std::max<int16_t>(TextToInt16((*lines)[1]), 1);
  lines->erase(lines->begin(), lines->begin() + std::min<size_t>(2, lines->size()));
}

void ParseGtUser(const DropFileFormatRow& format, std::string_view bytes, CallerRecord& caller,
                 const LocalTime& now) {
  TextLineLoop loop(1, true);
  loop.Feed(bytes);
  ApplyLine(format, loop.Finish(), caller, now);
}

void ReadGtUser(const DropFileFormatRow& format, CallerRecord& caller,
                const DropFileContext& context) {
  TakeConfigurationLines(caller, context.configuration_lines);
  TextLines lines =
      LoadTextLines(caller.drop_file_path, format.check_location, TextLineLoop(1, true));
  ApplyLine(format, lines, caller, context.now);
}

}  // namespace

const DropFileFunctions kGtUserFunctions{ReadGtUser, nullptr, ParseGtUser, nullptr};

}  // namespace vistrels
