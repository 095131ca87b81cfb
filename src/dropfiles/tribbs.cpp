// TRIBBS.SYS: 18 lines not trimmed; lines a BBS adds past them go back as read.
#include "dropfiles/drop_file_registry.h"
#include "dropfiles/field_rules.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

constexpr FieldRule kFirstNameOfUserName =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      // "JOHN SMITH" gives "JOHN"; a name without a blank leaves first_name as it was.
      size_t blank = line.find(' ');
      if (blank != std::string::npos) caller.first_name = line.substr(0, blank);
    });

// Replaces just the reading half, to trim the value; writing stays with kExpertMode.
constexpr FieldRule kTrimmedExpertMode{
    [](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.carried.expert_mode = Trim(line);
    },
    kExpertMode.write};

constexpr FieldRule kTrimmedSysopName{
    [](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.sysop_name = Trim(line);
    },
    [](const CallerRecord& caller, const std::string&) { return caller.sysop_name; }};

constexpr FieldRule kAnsiFlag = YesFlag<&CallerRecord::ansi_flag>();
constexpr FieldRule kMnpFlag = YesFlag<&CallerRecord::error_correction, -1>();

// A speed of "0" is a local call; the port speed "0" is the call's speed.
std::string ZeroIfLocal(const std::string& speed) { return speed == "LOCAL" ? "0" : speed; }
// Reading turns "0" into "LOCAL" and writing turns it back, so a local call keeps its "0" in the
// file.
constexpr FieldRule kSpeedOrLocal{
    [](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.baud_rate = line == "0" ? "LOCAL" : line;
    },
    [](const CallerRecord& caller, const std::string&) { return ZeroIfLocal(caller.baud_rate); }};
constexpr FieldRule kPortSpeedOrCallSpeed{
    [](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.carried.port_rate = line == "0" ? caller.baud_rate : line;
    },
    [](const CallerRecord& caller, const std::string&) {
      return ZeroIfLocal(caller.carried.port_rate);
    }};

constexpr LineRow kRows[] = {
    {1, kUserRecordNumber},
    {2, kUserName},
    {2, kFirstNameOfUserName},
    {3, kPassword},
    {4, kSecurityLevel},
    {5, kTrimmedExpertMode},
    {6, kAnsiFlag},
    {7, kTimeAllowedLeft},
    {8, kHomePhone},
    {9, kCity},
    {10, kBirthDate},
    {11, kNodeNumber},
    {12, kComPort},
    {13, kSpeedOrLocal},
    {14, kPortSpeedOrCallSpeed},
    {15, kAsRead},
    {16, kMnpFlag},
    {17, kBbsName},
    {18, kTrimmedSysopName},
    {kNoLine, kDisplayOn},
    {kNoLine, kLogonNow},
    {kNoLine, kTimesOnOne},
    {kNoLine, kLastCallUnknown},
};

}  // namespace

const TextLayout kTriBbsLayout{18, false, true, kRows};

}  // namespace vistrels
