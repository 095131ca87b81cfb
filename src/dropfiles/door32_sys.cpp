// DOOR32.SYS: 11 lines, read only. Line 1 says how the call is handed over
// (0 local, 1 serial, 2 telnet) and line 2 on which inherited descriptor; the
// door checks that descriptor before it uses it.
#include "dropfiles/drop_file_registry.h"
#include "dropfiles/field_rules.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

bool HasNumber(const std::string& line) {
  return line.find_first_of("0123456789") != std::string::npos;
}

constexpr FieldRule kCommType =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      int16_t type = HasNumber(line) ? TextToInt16(line) : -1;
      caller.handed_over_line = type == 0   ? HandedOverLine::kLocal
                                : type == 1 ? HandedOverLine::kSerial
                                : type == 2 ? HandedOverLine::kTelnet
                                            : HandedOverLine::kUnknown;
    });

constexpr FieldRule kHandle =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.handed_over_descriptor = HasNumber(line) ? TextToInt32(line) : -1;
    });

// Minutes left; one package writes seconds there. No BBS hands a door more
// than a day, so a count above a day of minutes is seconds.
constexpr int16_t kMinutesInADay = 24 * 60;
constexpr FieldRule kMinutesOrSecondsLeft =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      int32_t left = TextToInt32(line);
      caller.time_allowed = ClampToInt16(left > kMinutesInADay ? left / 60 : left);
    });

// Emulation: 0 is plain ASCII; 1 ANSI and the richer ones (Avatar, RIP, Max
// Graphics) all draw ANSI colour. The ANSI probe still has the last word.
constexpr FieldRule kColourUnlessAscii =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.colour_flag = TextToInt16(line) >= 1;
    });

constexpr LineRow kRows[] = {
    {1, kCommType},
    {2, kHandle},
    {3, kBaudRate},
    {3, kPortRate},
    {4, kBbsName},
    {5, kUserRecordNumber},
    {6, kUserName},
    {7, kAlias},
    {8, kSecurityLevel},
    {9, kMinutesOrSecondsLeft},
    {10, kGraphicsText},
    {10, kColourUnlessAscii},
    {11, kNodeNumber},
    {kNoLine, kDisplayOn},
    {kNoLine, kLogonNow},
    {kNoLine, kTimesOnOne},
    {kNoLine, kLastCallUnknown},
};

}  // namespace

const TextLayout kDoor32SysLayout{11, true, false, kRows};

}  // namespace vistrels
