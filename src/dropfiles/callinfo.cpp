// CALLINFO.BBS: 36 lines (30 from older BBSes), always written back as 36.
#include <algorithm>
#include <cctype>

#include "dropfiles/drop_file_registry.h"
#include "dropfiles/field_rules.h"
#include "dropfiles/text_lines.h"
#include "platform/errors.h"

namespace vistrels {
namespace {

// Describes CALLINFO.BBS as a table that ties line numbers to rules for reading a line into the
// caller record and writing it back. Where two rows name one line, one handles its text and the
// other derives a further field from it. Rules made with ReadOnly supply no writer of their own.
// Rows under kNoLine belong to no line and set fields by their place among the others.
struct SpeedCode {
  const char* code;
  const char* speed;
};
// In the order the writer tests the speeds.
constexpr SpeedCode kSpeedCodes[] = {{"0", "2400"}, {"1", "300"},   {"2", "1200"},
                                     {"3", "9600"}, {"4", "19200"}, {"5", "LOCAL"}};

// Line 2 holds a speed code; any other text stays the baud rate as read.
constexpr FieldRule kSpeedCode{
    [](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.baud_rate = line;
      // The match is exact: "3" becomes "9600", but " 3" is no code and stays as it is.
      for (const SpeedCode& pair : kSpeedCodes)
        if (line == pair.code) caller.baud_rate = pair.speed;
      // Code 5 also marks the call local; the other codes leave the flag alone.
      if (line == "5") caller.local_flag = true;
    },
    [](const CallerRecord& caller, const std::string&) -> std::string {
      for (const SpeedCode& pair : kSpeedCodes)
        if (caller.baud_rate == pair.speed) return pair.code;
      // A speed without a code goes out as its own text, so an unknown "7" read above returns as
      // "7".
      return caller.baud_rate;
    }};

constexpr FieldRule kColourIfColor =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      // Upper case and the whole line are required; "Color" turns the flag off.
      caller.colour_flag = line == "COLOR";
    });

constexpr FieldRule kLastCallDateFromStart =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      // Cutting to 8 characters drops anything after the date: "03/15/94 12:30" ends as
      // "03-15-94".
      caller.last_call_date = Left(line, 8);
      std::replace(caller.last_call_date.begin(), caller.last_call_date.end(), '/', '-');
    });

constexpr FieldRule kLocalIfLocal =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      if (UpperCase(line) != "LOCAL") return;
      caller.baud_rate = "LOCAL";
      caller.local_flag = true;
    });

// "COM1" as the other formats write it, or the bare number some BBSes write;
// only a line with no number at all fails.
constexpr FieldRule kComPortFromNameOrNumber =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext& context) {
      // One or two characters starting with a digit, such as "2" or "12", are converted directly;
      // "COM2" goes to ComPortNumber. The cast is needed because isdigit is undefined for negative
      // char values.
      bool bare_number =
          line.size() < 3 && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
      caller.com_port = bare_number ? TextToInt16(line) : ComPortNumber(line, context.location);
    });

constexpr FieldRule kMnpErrorCorrection =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      if (Contains(line, "MNP")) caller.error_correction = -1;
    });

// Line 35, when there is one, replaces node 1; nodes below 1 are node 1.
constexpr FieldRule kNodeAtLeastOne{
    [](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      // An empty line keeps the node already set; "4" gives 4, "0" and "-3" give 1.
      if (!line.empty()) caller.node_number = std::max<int16_t>(TextToInt16(line), 1);
    },
    kNodeNumber.write};

constexpr LineRow kRows[] = {
    {1, kUserName},
    {2, kSpeedCode},
    {3, kCity},
    {4, kSecurityLevel},
    {5, kTimeAllowedLeft},
    {6, kGraphicsText},
    {6, kColourIfColor},
    {7, kPassword},
    {8, kUserRecordNumber},
    {9, kMinutesOn},
    {10, kAsRead},
    {11, kAsRead},
    {11, kLogonTimeFromStart},
    {12, kConferences},
    {13, kFilesToday},
    {14, kDailyDownloadLimit},
    {15, kDownloadKToday},
    {16, kNumber32AsRead},
    {17, kHomePhone},
    {18, kAsRead},
    {18, kLastCallDateFromStart},
    {19, kExpertMode},
    {20, kDefaultProtocol},
    {21, kLastScanDate},
    {22, kTimesOn},
    {23, kPageLength},
    {24, kAsRead},
    {25, kUploads},
    {26, kDownloads},
    {27, kAsRead},
    {28, kAsRead},
    {28, kLocalIfLocal},
    {29, kComPortName},
    {29, kComPortFromNameOrNumber},
    {kNoLine, kHighComPortIsLocal},
    {30, kBirthDate},
    {kNoLine, kNodeOne},
    {31, kPortRate},
    {32, kAsRead},
    {33, kAsRead},
    {33, kMnpErrorCorrection},
    {34, kAsRead},
    {35, kNodeAtLeastOne},
    {36, kAsRead},
    {kNoLine, kDisplayOn},
};

}  // namespace

// The count matches the last numbered row of kRows; change the two together.
const TextLayout kCallInfoLayout{36, true, false, kRows};

}  // namespace vistrels
