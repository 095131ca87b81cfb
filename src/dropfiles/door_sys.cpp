// DOOR.SYS: 52 lines, written back as 32, 33 or 52 by which directories it carries.
#include "dropfiles/drop_file_registry.h"
#include "dropfiles/field_rules.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

// MM/DD/YY is kept as MM-DD-YY.
constexpr FieldRule kDashedLastCallDate{
    [](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      // Mid counts from 1, so "03/15/94" gives "03", "15" and "94". Taking the year from the right
      // end makes "03/15/1994" come out as "03-15-94" too. The dashes are added whatever the line
      // holds.
      caller.last_call_date = Mid(line, 1, 2) + "-" + Mid(line, 4, 2) + "-" + Right(line, 2);
    },
    kLastCallDate.write};

constexpr FieldRule kColourIfGr =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      // Only the exact text "GR" turns colour on; anything else turns it off.
      caller.colour_flag = line == "GR";
    });

// Without a logon time on line 44 the call logged on now.
constexpr FieldRule kLogonNowIfNone =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext& context) {
      if (!caller.logon_time.empty()) return;
      caller.logon_time = HoursMinutes(context.now);
      // The minute is worked out from the text just stored, so the two agree.
      caller.logon_minute = MinuteFromTimeText(caller.logon_time);
    });

constexpr LineRow kRows[] = {
    {1, kComPortName},
    {1, kComPortFromName},
    {2, kDoorSysBaudText},
    {2, kBaudRate},
    {kNoLine, kHighComPortIsLocal},
    {3, kDataBits},
    {4, kNodeNumber},
    {5, kPortRate},
    {6, kDisplayFlag},
    {7, kPrinterFlag},
    {8, kPageBellFlag},
    {9, kCallerAlarmFlag},
    {10, kUserName},
    {11, kCity},
    {12, kHomePhone},
    {13, kDataPhone},
    {14, kPassword},
    {15, kSecurityLevel},
    {16, kTimesOn},
    {17, kDashedLastCallDate},
    {18, kSecondsLeftText},
    {19, kTimeAllowedLeft},
    {20, kGraphicsText},
    {20, kColourIfGr},
    {21, kPageLength},
    {22, kExpertMode},
    {23, kConferences},
    {24, kConference},
    {25, kExpirationDate},
    {26, kUserRecordNumber},
    {27, kDefaultProtocol},
    {28, kUploads},
    {29, kDownloads},
    {30, kDownloadKToday},
    {31, kDailyDownloadLimit},
    {32, kBirthDate},
    {33, kMainDirectory, true},
    {34, kGenDirectory, true},
    {35, kDropFileSysopName},
    {36, kAlias},
    {37, kEventTime},
    {38, kErrorCorrection},
    {39, kAnsiText},
    {40, kAsRead},
    {41, kDefaultColour},
    {42, kTimeCredits},
    {43, kLastScanDate},
    {44, kLogonTime},
    {44, kLogonMinuteFromLine},
    {45, kLastCallTime},
    {46, kDailyFileLimit},
    {47, kFilesToday},
    {48, kUploadK},
    {49, kDownloadK},
    {50, kComment},
    {51, kDoorsOpened},
    {52, kMessagesLeft},
    {kNoLine, kLogonNowIfNone},
};

}  // namespace

// The count equals the highest line number in kRows, so a row added past 52 needs it raised.
const TextLayout kDoorSysLayout{52, true, false, kRows};

}  // namespace vistrels
