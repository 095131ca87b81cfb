// SFDOORS.DAT: 33 lines, written back as 32 or 33.
#include <cstdio>

#include "dropfiles/drop_file_registry.h"
#include "dropfiles/field_rules.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

// The file gives no last call: it is today, MM-DD-YY.
constexpr FieldRule kLastCallToday =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext& context) {
      char text[16];
      // The remainders keep each part to two digits, so 2024 gives 24 and the text fits its
      // buffer.
      std::snprintf(text, sizeof text, "%02d-%02d-%02d", context.now.month % 100,
                    context.now.day % 100, context.now.year % 100);
      caller.last_call_date = text;
    });

// A speed of 0 is a local call, written back as 0.
constexpr FieldRule kSpeedOrLocal{
    [](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.baud_rate = TextToInt32(line) == 0 ? "LOCAL" : line;
    },
    [](const CallerRecord& caller, const std::string&) -> std::string {
      // ApplyHighComPortRule sets LOCAL as well, so a call it made local is also written as 0.
      return caller.baud_rate == "LOCAL" ? "0" : caller.baud_rate;
    }};

constexpr FieldRule kAnsiIfTrue =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      // Case does not matter. Other text leaves both flags as they were rather than clearing them.
      if (UpperCase(line) != "TRUE") return;
      caller.ansi_flag = true;
      caller.colour_flag = true;
    });

// Hours and minutes without leading zeros: 33000 seconds is 9:10.
constexpr FieldRule kLogonTimeFromSecond =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext&) {
      // The line's own text is not used here, so logon_second must already be filled. Minutes get
      // no leading zero either: 32700 gives 9:5.
      int32_t seconds = caller.carried.logon_second;
      caller.logon_time = NumberText(seconds / 3600) + ":" + NumberText(seconds % 3600 / 60);
    });

constexpr FieldRule kErrorCorrectionTrue{
    [](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      // Any text but TRUE leaves the value as it stood; it is not set to 0.
      if (UpperCase(line) == "TRUE") caller.error_correction = 1;
    },
    [](const CallerRecord& caller, const std::string&) -> std::string {
      return caller.error_correction == 1 ? "TRUE" : "FALSE";
    }};

constexpr LineRow kRows[] = {
    {kNoLine, kDisplayOn},
    {kNoLine, kLastCallToday},
    {kNoLine, kLogonNow},
    {kNoLine, kTimesOnOne},
    {1, kUserRecordNumber},
    {2, kUserName},
    {3, kPassword},
    {4, kFirstName},
    {5, kSpeedOrLocal},
    {6, kComPort},
    {7, kTimeAllowedLeft},
    {8, kNumber32AsRead},
    {9, kAsRead},
    {10, kSfDoorsAnsiText},
    {10, kAnsiIfTrue},
    {11, kSecurityLevel},
    {12, kUploads},
    {13, kDownloads},
    {14, kConferenceNumber},
    {15, kLogonSecond},
    {15, kLogonTimeFromSecond},
    {16, kNumber32AsRead},
    {17, kAsRead},
    {18, kAsRead},
    {19, kAsRead},
    {20, kAsRead},
    {21, kErrorCorrectionTrue},
    {22, kAsRead},
    {23, kAsRead},
    {24, kNodeNumber},
    {25, kNumber32AsRead},
    {26, kFilesToday},
    {27, kDailyDownloadLimit},
    {28, kDownloadKToday},
    {29, kUploadK},
    {30, kDownloadK},
    {31, kHomePhone},
    {32, kCity},
    {33, kAsRead, true},
};

}  // namespace

// 33 is the highest line number in kRows, and the loop stores no more table lines than this limit,
// so a row for a later line needs it raised.
const TextLayout kSfDoorsLayout{33, true, false, kRows};

}  // namespace vistrels
