// DORINFOx.DEF: 13 lines, written back as 12 or 13; the node is the x.
#include "dropfiles/drop_file_registry.h"
#include "dropfiles/field_rules.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

// A blank before a number of 0 or more, "-" before a negative one.
std::string SignedNumberText(int64_t value) { return (value < 0 ? "" : " ") + NumberText(value); }

// The line's text is kept beside the port number, because the writer returns that text and not the
// number.
constexpr FieldRule kComPortLine{
    [](const std::string& line, CallerRecord& caller, const LineReadContext& context) {
      caller.carried.com_port_name = line;
      caller.com_port = ComPortNumber(line, context.location);
    },
    [](const CallerRecord& caller, const std::string&) -> std::string {
      // kPortOrLocal also marks ports above 15 as local, so a line read as port 16 is written back
      // as "COM0".
      return caller.local_flag ? "COM0" : caller.carried.com_port_name;
    }};

// The speed is the baud line's first word ("2400 BAUD,N,8,1").
constexpr FieldRule kSpeedOfBaudLine =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      size_t blank = line.find(' ');
      // "2400 BAUD,N,8,1" gives "2400". A line without a blank leaves baud_rate unchanged.
      if (blank != std::string::npos) caller.baud_rate = line.substr(0, blank);
    });

// Ports 1 to 15 are remote calls, any other is local.
constexpr FieldRule kPortOrLocal =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext&) {
      caller.local_flag = caller.com_port < 1 || caller.com_port > 15;
      if (!caller.local_flag) return;
      caller.com_port = 0;
      caller.baud_rate = "LOCAL";
    });

constexpr FieldRule kFullName =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext&) {
      caller.user_name = caller.first_name + " " + caller.carried.last_name;
    });

constexpr FieldRule kColourUnlessZero =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      // Trimming makes " 0" count as zero. The comparison is of text, so an empty line turns
      // colour on.
      caller.colour_flag = TrimLeading(line) != "0";
    });

// Reading is shared with kSecurityLevel; only the writing differs: 50 goes out as " 50" and -5 as
// "-5".
constexpr FieldRule kSignedSecurityLevel{kSecurityLevel.read,
                                         [](const CallerRecord& caller, const std::string&) {
                                           return SignedNumberText(caller.security_level);
                                         }};

constexpr FieldRule kSignedTimeAllowedLeft{kTimeAllowedLeft.read,
                                           [](const CallerRecord& caller, const std::string&) {
                                             // Writes the time left, which the write-back takes
                                             // from the live count, not the time allowed.
                                             return SignedNumberText(caller.time_left);
                                           }};

// The n in DORINFOn.DEF; no digit there means node 1.
constexpr FieldRule kNodeFromPath =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext&) {
      // The last 12 characters of a path ending in "DORINFO3.DEF" have "3" in eighth place. With
      // "/DORINFO.DEF" the eighth is "O", which reads as 0 and so becomes node 1.
      int16_t node = TextToInt16(Mid(Right(caller.drop_file_path, 12), 8, 1));
      caller.node_number = node < 1 ? 1 : node;
    });

constexpr FieldRule kPortRateIsBaudRate =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext&) {
      // Runs after kPortOrLocal, so a local call gets "LOCAL" here as well.
      caller.carried.port_rate = caller.baud_rate;
    });

// The kNoLine rows stand after the rows whose fields they use; moving one up would make it work on
// values not yet read.
constexpr LineRow kRows[] = {
    {1, kBbsName},
    {2, kSysopFirstName},
    {3, kSysopLastName},
    {4, kComPortLine},
    {5, kBaudLine},
    {5, kSpeedOfBaudLine},
    {kNoLine, kPortOrLocal},
    {6, kAsRead},
    {7, kFirstName},
    {8, kLastName},
    {kNoLine, kFullName},
    {9, kCity},
    {10, kGraphicsText},
    {10, kColourUnlessZero},
    {11, kSignedSecurityLevel},
    {12, kSignedTimeAllowedLeft},
    {13, kAsRead, true},
    {kNoLine, kNodeFromPath},
    {kNoLine, kDisplayOn},
    {kNoLine, kPortRateIsBaudRate},
    {kNoLine, kLogonNow},
    {kNoLine, kTimesOnOne},
    {kNoLine, kLastCallUnknown},
};

}  // namespace

const TextLayout kDorInfoLayout{13, true, false, kRows};

}  // namespace vistrels
