#include <algorithm>

#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_io.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

constexpr size_t kCallInfoLines = 36;

struct SpeedCode {
  const char* code;
  const char* speed;
};
// In the order the writer tests the speeds.
constexpr SpeedCode kSpeedCodes[] = {{"0", "2400"}, {"1", "300"},   {"2", "1200"},
                                     {"3", "9600"}, {"4", "19200"}, {"5", "LOCAL"}};

void ReadBaudRate(const std::string& line, CallerRecord& caller) {
  caller.baud_rate = line;
  for (const SpeedCode& pair : kSpeedCodes)
    if (line == pair.code) caller.baud_rate = pair.speed;
  if (line == "5") caller.local_flag = 1;
}

std::string SpeedCodeOf(const std::string& baud_rate) {
  for (const SpeedCode& pair : kSpeedCodes)
    if (baud_rate == pair.speed) return pair.code;
  return baud_rate;
}

void ReadLines1To18(const TextLines& line, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  caller.user_name = line[1];
  ReadBaudRate(line[2], caller);
  carried.city = line[3];
  caller.security_level = TextToInt32(line[4]);
  caller.time_allowed = TextToInt16(line[5]);
  carried.graphics_text = line[6];
  caller.colour_flag = line[6] == "COLOR" ? -1 : 0;
  carried.password = line[7];
  carried.user_record_number = TextToInt16(line[8]);
  caller.minutes_on = TextToInt16(line[9]);
  carried.callinfo_line10 = line[10];
  carried.callinfo_line11 = line[11];
  caller.logon_time = Trim(Left(line[11], 5));
  caller.logon_minute = MinuteFromTimeText(caller.logon_time);
  carried.conferences = line[12];
  carried.files_today = TextToInt32(line[13]);
  carried.daily_download_limit = TextToInt32(line[14]);
  carried.download_k_today = TextToInt32(line[15]);
  carried.callinfo_line16 = TextToInt32(line[16]);
  carried.home_phone = line[17];
  carried.callinfo_line18 = line[18];
  caller.last_call_date = Left(line[18], 8);
  for (char& c : caller.last_call_date)
    if (c == '/') c = '-';
}

void ReadLines19To30(const TextLines& line, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  carried.expert_mode = line[19];
  carried.default_protocol = line[20];
  carried.last_scan_date = line[21];
  caller.times_on = TextToInt16(line[22]);
  carried.page_length = TextToInt16(line[23]);
  carried.callinfo_line24 = line[24];
  caller.uploads = TextToInt32(line[25]);
  caller.downloads = TextToInt32(line[26]);
  carried.callinfo_line27 = line[27];
  carried.callinfo_line28 = line[28];
  if (UpperCase(line[28]) == "LOCAL") {
    caller.baud_rate = "LOCAL";
    caller.local_flag = 1;
  }
  carried.com_port_name = line[29];
  caller.com_port = ComPortNumber(line[29], kCallInfoCheck);
  ApplyHighComPortRule(caller);
  carried.birth_date = line[30];
}

// Lines 31 to 36 are newer additions; a BBS that writes 30 lines leaves them out.
void ReadOptionalLines(const TextLines& line, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  caller.node_number = 1;
  if (!line[31].empty()) carried.port_rate = line[31];
  if (!line[32].empty()) carried.callinfo_line32 = line[32];
  if (!line[33].empty()) {
    carried.callinfo_line33 = line[33];
    if (Contains(line[33], "MNP")) caller.error_correction = -1;
  }
  if (!line[34].empty()) carried.callinfo_line34 = line[34];
  if (!line[35].empty()) caller.node_number = std::max<int16_t>(TextToInt16(line[35]), 1);
  if (!line[36].empty()) carried.callinfo_line36 = line[36];
}

}  // namespace

void ParseCallInfo(std::string_view bytes, CallerRecord& caller) {
  caller.drop_file_format = kCallInfo;
  TextLines lines = SplitTextLines(bytes, kCallInfoLines, true);
  caller.drop_file_line_end = lines.line_end;
  ReadLines1To18(lines, caller);
  ReadLines19To30(lines, caller);
  ReadOptionalLines(lines, caller);
  caller.display_flag = -1;
}

std::string SerialiseCallInfo(const CallerRecord& caller) {
  const CarriedValues& carried = caller.carried;
  LineWriter out;
  out.Add(caller.user_name);
  out.Add(SpeedCodeOf(caller.baud_rate));
  out.Add(carried.city);
  out.Add(caller.security_level);
  out.Add(caller.time_left);
  out.Add(carried.graphics_text);
  out.Add(carried.password);
  out.Add(carried.user_record_number);
  out.Add(caller.minutes_on);
  out.Add(carried.callinfo_line10);
  out.Add(carried.callinfo_line11);
  out.Add(carried.conferences);
  out.Add(carried.files_today);
  out.Add(carried.daily_download_limit);
  out.Add(carried.download_k_today);
  out.Add(carried.callinfo_line16);
  out.Add(carried.home_phone);
  out.Add(carried.callinfo_line18);
  out.Add(carried.expert_mode);
  out.Add(carried.default_protocol);
  out.Add(carried.last_scan_date);
  out.Add(caller.times_on);
  out.Add(carried.page_length);
  out.Add(carried.callinfo_line24);
  out.Add(caller.uploads);
  out.Add(caller.downloads);
  out.Add(carried.callinfo_line27);
  out.Add(carried.callinfo_line28);
  out.Add(carried.com_port_name);
  out.Add(carried.birth_date);
  out.Add(carried.port_rate);
  out.Add(carried.callinfo_line32);
  out.Add(carried.callinfo_line33);
  out.Add(carried.callinfo_line34);
  out.Add(caller.node_number);
  out.Add(carried.callinfo_line36);
  return out.Text(caller);
}

void ReadCallInfo(CallerRecord& caller, const DropFileContext&) {
  ParseCallInfo(LoadDropFile(caller.drop_file_path, kCallInfoCheck), caller);
}

}  // namespace vistrels
