#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_io.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

constexpr size_t kDoorSysLines = 52;

int16_t YesFlag(const std::string& line) { return line == "Y" ? -1 : 0; }

// MM/DD/YY becomes MM-DD-YY.
std::string DashedDate(const std::string& line) {
  return Mid(line, 1, 2) + "-" + Mid(line, 4, 2) + "-" + Right(line, 2);
}

void ReadConnection(const TextLines& line, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  carried.com_port_name = line[1];
  caller.com_port = ComPortNumber(line[1], kDoorSysCheck);
  carried.doorsys_baud_text = line[2];
  caller.baud_rate = line[2];
  ApplyHighComPortRule(caller);
  carried.data_bits = TextToInt16(line[3]);
  caller.node_number = TextToInt16(line[4]);
  carried.port_rate = line[5];
  caller.display_flag = YesFlag(line[6]);
  caller.printer_flag = YesFlag(line[7]);
  caller.page_bell_flag = YesFlag(line[8]);
  caller.caller_alarm_flag = YesFlag(line[9]);
}

void ReadCaller(const TextLines& line, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  caller.user_name = line[10];
  carried.city = line[11];
  carried.home_phone = line[12];
  carried.data_phone = line[13];
  carried.password = line[14];
  caller.security_level = TextToInt32(line[15]);
  caller.times_on = TextToInt16(line[16]);
  caller.last_call_date = DashedDate(line[17]);
  carried.seconds_left_text = line[18];
  caller.time_allowed = TextToInt16(line[19]);
  carried.graphics_text = line[20];
  caller.colour_flag = line[20] == "GR" ? -1 : 0;
  carried.page_length = TextToInt16(line[21]);
  carried.expert_mode = line[22];
  carried.conferences = line[23];
  carried.conference = line[24];
  carried.expiration_date = line[25];
  carried.user_record_number = TextToInt16(line[26]);
  carried.default_protocol = line[27];
  caller.uploads = TextToInt32(line[28]);
  caller.downloads = TextToInt32(line[29]);
  carried.download_k_today = TextToInt32(line[30]);
  carried.daily_download_limit = TextToInt32(line[31]);
  carried.birth_date = line[32];
}

void ReadExtendedLines(const TextLines& line, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  carried.main_directory = line[33];
  carried.gen_directory = line[34];
  carried.dropfile_sysop_name = line[35];
  carried.alias = line[36];
  carried.event_time = line[37];
  caller.error_correction = line[38] == "Y" ? 1 : 0;
  carried.ansi_text = line[39];
  carried.doorsys_line40 = line[40];
  carried.default_colour = TextToInt16(line[41]);
  carried.time_credits = TextToInt16(line[42]);
  carried.last_scan_date = line[43];
  caller.logon_time = line[44];
  caller.logon_minute = MinuteFromTimeText(line[44]);
  carried.last_call_time = line[45];
  carried.daily_file_limit = TextToInt16(line[46]);
  carried.files_today = TextToInt32(line[47]);
  carried.upload_k = TextToInt32(line[48]);
  carried.download_k = TextToInt32(line[49]);
  carried.comment = line[50];
  carried.doors_opened = TextToInt16(line[51]);
  carried.messages_left = TextToInt16(line[52]);
}

void WriteFirst32Lines(const CallerRecord& caller, LineWriter& out) {
  const CarriedValues& carried = caller.carried;
  out.Add(carried.com_port_name);
  out.Add(carried.doorsys_baud_text);
  out.Add(carried.data_bits);
  out.Add(caller.node_number);
  out.Add(carried.port_rate);
  out.AddYesNo(caller.display_flag == -1);
  out.AddYesNo(caller.printer_flag == -1);
  out.AddYesNo(caller.page_bell_flag == -1);
  out.AddYesNo(caller.caller_alarm_flag == -1);
  out.Add(caller.user_name);
  out.Add(carried.city);
  out.Add(carried.home_phone);
  out.Add(carried.data_phone);
  out.Add(carried.password);
  out.Add(caller.security_level);
  out.Add(caller.times_on);
  out.Add(caller.last_call_date);
  out.Add(carried.seconds_left_text);
  out.Add(caller.time_left);
  out.Add(carried.graphics_text);
  out.Add(carried.page_length);
  out.Add(carried.expert_mode);
  out.Add(carried.conferences);
  out.Add(TrimLeading(carried.conference));
  out.Add(carried.expiration_date);
  out.Add(carried.user_record_number);
  out.Add(carried.default_protocol);
  out.Add(caller.uploads);
  out.Add(caller.downloads);
  out.Add(carried.download_k_today);
  out.Add(carried.daily_download_limit);
  out.Add(carried.birth_date);
}

void WriteLines34To52(const CallerRecord& caller, LineWriter& out) {
  const CarriedValues& carried = caller.carried;
  out.Add(carried.gen_directory);
  out.Add(carried.dropfile_sysop_name);
  out.Add(carried.alias);
  out.Add(carried.event_time);
  out.AddYesNo(caller.error_correction == 1);
  out.Add(carried.ansi_text);
  out.Add(carried.doorsys_line40);
  out.Add(carried.default_colour);
  out.Add(carried.time_credits);
  out.Add(carried.last_scan_date);
  out.Add(caller.logon_time);
  out.Add(carried.last_call_time);
  out.Add(carried.daily_file_limit);
  out.Add(carried.files_today);
  out.Add(carried.upload_k);
  out.Add(carried.download_k);
  out.Add(carried.comment);
  out.Add(carried.doors_opened);
  out.Add(carried.messages_left);
}

}  // namespace

void ParseDoorSys(std::string_view bytes, CallerRecord& caller, const LocalTime& now) {
  caller.drop_file_format = kDoorSys;
  TextLines lines = SplitTextLines(bytes, kDoorSysLines, true);
  caller.drop_file_line_end = lines.line_end;
  ReadConnection(lines, caller);
  ReadCaller(lines, caller);
  ReadExtendedLines(lines, caller);
  if (caller.logon_time.empty()) {
    caller.logon_time = HoursMinutes(now);
    caller.logon_minute = MinuteFromTimeText(caller.logon_time);
  }
}

std::string SerialiseDoorSys(const CallerRecord& caller) {
  LineWriter out;
  WriteFirst32Lines(caller, out);
  if (!caller.carried.main_directory.empty()) {
    out.Add(caller.carried.main_directory);
    if (!caller.carried.gen_directory.empty()) WriteLines34To52(caller, out);
  }
  return out.Text(caller);
}

void ReadDoorSys(CallerRecord& caller, const DropFileContext& context) {
  ParseDoorSys(LoadDropFile(caller.drop_file_path, kDoorSysCheck), caller, context.now);
}

}  // namespace vistrels
