#include <cstdio>

#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_io.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

constexpr size_t kSfDoorsLines = 33;

std::string TodayMonthDayYear(const LocalTime& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", now.month % 100, now.day % 100,
                now.year % 100);
  return text;
}

// Hours and minutes without leading zeros: 33000 seconds is 9:10.
std::string LogonTimeFromSeconds(int32_t seconds) {
  return NumberText(seconds / 3600) + ":" + NumberText(seconds % 3600 / 60);
}

void SetCallDefaults(CallerRecord& caller, const LocalTime& now) {
  caller.display_flag = -1;
  caller.last_call_date = TodayMonthDayYear(now);
  caller.logon_time = HoursMinutes(now);
  caller.logon_minute = MinuteOfDay(now);
  caller.times_on = 1;
}

void ReadLines1To16(const TextLines& line, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  carried.user_record_number = TextToInt16(line[1]);
  caller.user_name = line[2];
  carried.password = line[3];
  caller.first_name = line[4];
  caller.baud_rate = TextToInt32(line[5]) == 0 ? "LOCAL" : line[5];
  caller.com_port = TextToInt16(line[6]);
  caller.time_allowed = TextToInt16(line[7]);
  carried.sfdoors_line8 = TextToInt32(line[8]);
  carried.sfdoors_line9 = line[9];
  carried.sfdoors_ansi_text = line[10];
  if (UpperCase(line[10]) == "TRUE") {
    caller.ansi_flag = -1;
    caller.colour_flag = -1;
  }
  caller.security_level = TextToInt32(line[11]);
  caller.uploads = TextToInt32(line[12]);
  caller.downloads = TextToInt32(line[13]);
  carried.conference_number = TextToInt16(line[14]);
  carried.logon_second = TextToInt32(line[15]);
  caller.logon_time = LogonTimeFromSeconds(carried.logon_second);
  carried.sfdoors_line16 = TextToInt32(line[16]);
}

void ReadLines17To33(const TextLines& line, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  carried.sfdoors_line17 = line[17];
  carried.sfdoors_line18 = line[18];
  carried.sfdoors_line19 = line[19];
  carried.sfdoors_line20 = line[20];
  if (UpperCase(line[21]) == "TRUE") caller.error_correction = 1;
  carried.sfdoors_line22 = line[22];
  carried.sfdoors_line23 = line[23];
  caller.node_number = TextToInt16(line[24]);
  carried.sfdoors_line25 = TextToInt32(line[25]);
  carried.files_today = TextToInt32(line[26]);
  carried.daily_download_limit = TextToInt32(line[27]);
  carried.download_k_today = TextToInt32(line[28]);
  carried.upload_k = TextToInt32(line[29]);
  carried.download_k = TextToInt32(line[30]);
  carried.home_phone = line[31];
  carried.city = line[32];
  if (!line[33].empty()) carried.sfdoors_line33 = line[33];
}

void WriteLines1To16(const CallerRecord& caller, LineWriter& out) {
  const CarriedValues& carried = caller.carried;
  out.Add(carried.user_record_number);
  out.Add(caller.user_name);
  out.Add(carried.password);
  out.Add(caller.first_name);
  out.Add(caller.baud_rate == "LOCAL" ? "0" : caller.baud_rate);
  out.Add(caller.com_port);
  out.Add(caller.time_left);
  out.Add(carried.sfdoors_line8);
  out.Add(carried.sfdoors_line9);
  out.Add(carried.sfdoors_ansi_text);
  out.Add(caller.security_level);
  out.Add(caller.uploads);
  out.Add(caller.downloads);
  out.Add(carried.conference_number);
  out.Add(carried.logon_second);
  out.Add(carried.sfdoors_line16);
}

void WriteLines17To33(const CallerRecord& caller, LineWriter& out) {
  const CarriedValues& carried = caller.carried;
  out.Add(carried.sfdoors_line17);
  out.Add(carried.sfdoors_line18);
  out.Add(carried.sfdoors_line19);
  out.Add(carried.sfdoors_line20);
  out.Add(caller.error_correction == 1 ? "TRUE" : "FALSE");
  out.Add(carried.sfdoors_line22);
  out.Add(carried.sfdoors_line23);
  out.Add(caller.node_number);
  out.Add(carried.sfdoors_line25);
  out.Add(carried.files_today);
  out.Add(carried.daily_download_limit);
  out.Add(carried.download_k_today);
  out.Add(carried.upload_k);
  out.Add(carried.download_k);
  out.Add(carried.home_phone);
  out.Add(carried.city);
  if (!carried.sfdoors_line33.empty()) out.Add(carried.sfdoors_line33);
}

}  // namespace

void ParseSfDoors(std::string_view bytes, CallerRecord& caller, const LocalTime& now) {
  caller.drop_file_format = kSfDoors;
  SetCallDefaults(caller, now);
  TextLines lines = SplitTextLines(bytes, kSfDoorsLines, true);
  caller.drop_file_line_end = lines.line_end;
  ReadLines1To16(lines, caller);
  ReadLines17To33(lines, caller);
}

std::string SerialiseSfDoors(const CallerRecord& caller) {
  LineWriter out;
  WriteLines1To16(caller, out);
  WriteLines17To33(caller, out);
  return out.Text(caller);
}

void ReadSfDoors(CallerRecord& caller, const DropFileContext& context) {
  ParseSfDoors(LoadDropFile(caller.drop_file_path, kSfDoorsCheck), caller, context.now);
}

}  // namespace vistrels
