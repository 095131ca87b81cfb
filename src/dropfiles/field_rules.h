// Every record field a text drop-file line holds, with its conversion: the
// names the formats' line tables are written in. A rule that only one
// format needs (a speed code, a date rearranged) lives in that format's file.
#pragma once
#include "dropfiles/line_rules.h"

namespace vistrels {

// The caller.
inline constexpr FieldRule kUserName = Text<&CallerRecord::user_name>();
inline constexpr FieldRule kFirstName = Text<&CallerRecord::first_name>();
inline constexpr FieldRule kLastName = Text<&CarriedValues::last_name>();
inline constexpr FieldRule kAlias = Text<&CarriedValues::alias>();
inline constexpr FieldRule kPassword = Text<&CarriedValues::password>();
inline constexpr FieldRule kUserRecordNumber = Number<&CarriedValues::user_record_number>();
inline constexpr FieldRule kCity = Text<&CarriedValues::city>();
inline constexpr FieldRule kHomePhone = Text<&CarriedValues::home_phone>();
inline constexpr FieldRule kDataPhone = Text<&CarriedValues::data_phone>();
inline constexpr FieldRule kBirthDate = Text<&CarriedValues::birth_date>();
inline constexpr FieldRule kPageLength = Number<&CarriedValues::page_length>();
inline constexpr FieldRule kExpertMode = Text<&CarriedValues::expert_mode>();
inline constexpr FieldRule kDefaultProtocol = Text<&CarriedValues::default_protocol>();
inline constexpr FieldRule kComment = Text<&CarriedValues::comment>();
inline constexpr FieldRule kExpirationDate = Text<&CarriedValues::expiration_date>();
inline constexpr FieldRule kLastScanDate = Text<&CarriedValues::last_scan_date>();
inline constexpr FieldRule kSecurityLevel = Number<&CallerRecord::security_level>();
inline constexpr FieldRule kTimesOn = Number<&CallerRecord::times_on>();
inline constexpr FieldRule kLastCallDate = Text<&CallerRecord::last_call_date>();
// The BBS and its sysop.
inline constexpr FieldRule kBbsName = Text<&CarriedValues::bbs_name>();
inline constexpr FieldRule kDropFileSysopName = Text<&CarriedValues::dropfile_sysop_name>();
inline constexpr FieldRule kSysopFirstName = Text<&CarriedValues::dropfile_sysop_first_name>();
inline constexpr FieldRule kSysopLastName = Text<&CarriedValues::dropfile_sysop_last_name>();
// The connection and the terminal.
inline constexpr FieldRule kBaudRate = Text<&CallerRecord::baud_rate>();
inline constexpr FieldRule kPortRate = Text<&CarriedValues::port_rate>();
inline constexpr FieldRule kBaudLine = Text<&CarriedValues::baud_line>();
inline constexpr FieldRule kComPortName = Text<&CarriedValues::com_port_name>();
inline constexpr FieldRule kComPort = Number<&CallerRecord::com_port>();
inline constexpr FieldRule kNodeNumber = Number<&CallerRecord::node_number>();
inline constexpr FieldRule kDoorSysBaudText = Text<&CarriedValues::doorsys_baud_text>();
inline constexpr FieldRule kDataBits = Number<&CarriedValues::data_bits>();
inline constexpr FieldRule kGraphicsText = Text<&CarriedValues::graphics_text>();
inline constexpr FieldRule kAnsiText = Text<&CarriedValues::ansi_text>();
inline constexpr FieldRule kSfDoorsAnsiText = Text<&CarriedValues::sfdoors_ansi_text>();
inline constexpr FieldRule kDefaultColour = Number<&CarriedValues::default_colour>();
// Time.
inline constexpr FieldRule kMinutesOn = Number<&CallerRecord::minutes_on>();
inline constexpr FieldRule kLogonTime = Text<&CallerRecord::logon_time>();
inline constexpr FieldRule kLogonSecond = Number<&CarriedValues::logon_second>();
inline constexpr FieldRule kSecondsLeftText = Text<&CarriedValues::seconds_left_text>();
inline constexpr FieldRule kTimeCredits = Number<&CarriedValues::time_credits>();
inline constexpr FieldRule kEventTime = Text<&CarriedValues::event_time>();
inline constexpr FieldRule kLastCallTime = Text<&CarriedValues::last_call_time>();
// Transfers and activity.
inline constexpr FieldRule kUploads = Number<&CallerRecord::uploads>();
inline constexpr FieldRule kDownloads = Number<&CallerRecord::downloads>();
inline constexpr FieldRule kUploadK = Number<&CarriedValues::upload_k>();
inline constexpr FieldRule kDownloadK = Number<&CarriedValues::download_k>();
inline constexpr FieldRule kDownloadKToday = Number<&CarriedValues::download_k_today>();
inline constexpr FieldRule kDailyDownloadLimit = Number<&CarriedValues::daily_download_limit>();
inline constexpr FieldRule kFilesToday = Number<&CarriedValues::files_today>();
inline constexpr FieldRule kDailyFileLimit = Number<&CarriedValues::daily_file_limit>();
inline constexpr FieldRule kDoorsOpened = Number<&CarriedValues::doors_opened>();
inline constexpr FieldRule kMessagesLeft = Number<&CarriedValues::messages_left>();
// Sysop console values.
inline constexpr FieldRule kDisplayFlag = YesFlag<&CallerRecord::display_flag>();
inline constexpr FieldRule kPrinterFlag = YesFlag<&CallerRecord::printer_flag>();
inline constexpr FieldRule kPageBellFlag = YesFlag<&CallerRecord::page_bell_flag>();
inline constexpr FieldRule kCallerAlarmFlag = YesFlag<&CallerRecord::caller_alarm_flag>();
inline constexpr FieldRule kErrorCorrection = YesFlag<&CallerRecord::error_correction, 1>();
inline constexpr FieldRule kConferences = Text<&CarriedValues::conferences>();
inline constexpr FieldRule kConference = Text<&CarriedValues::conference>();
inline constexpr FieldRule kConferenceNumber = Number<&CarriedValues::conference_number>();
inline constexpr FieldRule kMainDirectory = Text<&CarriedValues::main_directory>();
inline constexpr FieldRule kGenDirectory = Text<&CarriedValues::gen_directory>();
// Lines the door does not use, written back as read (a number line as the
// number it holds, in the width the format gives it).
inline constexpr FieldRule kAsRead = AsRead();
inline constexpr FieldRule kNumber16AsRead = NumberAsRead<int16_t>();
inline constexpr FieldRule kNumber32AsRead = NumberAsRead<int32_t>();

// Rules of more than one format that set the record from no line, or set a
// further field from a line another rule stores.
inline constexpr FieldRule kTimeAllowedLeft{
    Number<&CallerRecord::time_allowed>().read,
    [](const CallerRecord& caller, const std::string&) { return NumberText(caller.time_left); }};
inline constexpr FieldRule kDisplayOn =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext&) {
      caller.display_flag = true;
    });
inline constexpr FieldRule kNodeOne =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext&) {
      caller.node_number = 1;
    });
inline constexpr FieldRule kTimesOnOne = ReadOnly(
    [](const std::string&, CallerRecord& caller, const LineReadContext&) { caller.times_on = 1; });
inline constexpr FieldRule kLastCallUnknown =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext&) {
      caller.last_call_date = "01-01-80";
    });
/// Logon time and minute: now.
extern const FieldRule kLogonNow;
/// Com port: the number after the first three characters of the line
/// (error 5 at the format's location when the line is shorter).
extern const FieldRule kComPortFromName;
/// A com port above 15 is no port: com port 0 and a local call.
extern const FieldRule kHighComPortIsLocal;
/// Logon time: the first five characters of the line, trimmed; logon minute from it.
extern const FieldRule kLogonTimeFromStart;
/// Logon minute from the line as a time text ("10:30" gives 630).
extern const FieldRule kLogonMinuteFromLine;

}  // namespace vistrels
