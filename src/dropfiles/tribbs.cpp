#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_io.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

constexpr size_t kTriBbsLines = 18;

}  // namespace

void ParseTriBbs(std::string_view bytes, CallerRecord& caller, const LocalTime& now) {
  caller.drop_file_format = kTriBbs;
  TextLines line = SplitTextLines(bytes, kTriBbsLines, false);
  caller.drop_file_line_end = line.line_end;
  CarriedValues& carried = caller.carried;
  carried.user_record_number = TextToInt16(line[1]);
  caller.user_name = line[2];
  size_t blank = line[2].find(' ');
  if (blank != std::string::npos) caller.first_name = line[2].substr(0, blank);
  carried.password = line[3];
  caller.security_level = TextToInt32(line[4]);
  carried.expert_mode = Trim(line[5]);
  caller.ansi_flag = Trim(line[6]) == "Y" ? -1 : 0;
  caller.time_allowed = TextToInt16(line[7]);
  carried.home_phone = line[8];
  carried.city = line[9];
  carried.birth_date = line[10];
  caller.node_number = TextToInt16(line[11]);
  caller.com_port = TextToInt16(line[12]);
  caller.baud_rate = line[13] == "0" ? "LOCAL" : line[13];
  carried.port_rate = line[14] == "0" ? caller.baud_rate : line[14];
  carried.tribbs_line15 = line[15];
  caller.error_correction = Trim(line[16]) == "Y" ? -1 : 0;
  carried.bbs_name = line[17];
  caller.sysop_name = Trim(line[18]);
  caller.display_flag = -1;
  caller.logon_time = HoursMinutes(now);
  caller.logon_minute = MinuteOfDay(now);
  caller.times_on = 1;
  caller.last_call_date = "01-01-80";
}

std::string SerialiseTriBbs(const CallerRecord& caller) {
  const CarriedValues& carried = caller.carried;
  LineWriter out;
  out.Add(carried.user_record_number);
  out.Add(caller.user_name);
  out.Add(carried.password);
  out.Add(caller.security_level);
  out.Add(carried.expert_mode);
  out.AddYesNo(caller.ansi_flag == -1);
  out.Add(caller.time_left);
  out.Add(carried.home_phone);
  out.Add(carried.city);
  out.Add(carried.birth_date);
  out.Add(caller.node_number);
  out.Add(caller.com_port);
  out.Add(caller.baud_rate == "LOCAL" ? "0" : caller.baud_rate);
  out.Add(carried.port_rate == "LOCAL" ? "0" : carried.port_rate);
  out.Add(carried.tribbs_line15);
  out.AddYesNo(caller.error_correction == -1);
  out.Add(carried.bbs_name);
  out.Add(caller.sysop_name);
  return out.Text(caller);
}

void ReadTriBbs(CallerRecord& caller, const DropFileContext& context) {
  ParseTriBbs(LoadDropFile(caller.drop_file_path, kTriBbsCheck), caller, context.now);
}

}  // namespace vistrels
