#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_io.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

constexpr size_t kDorInfoLines = 13;

// The n in DORINFOn.DEF; no digit there means node 1.
int16_t NodeFromPath(const std::string& path) {
  int16_t node = TextToInt16(Mid(Right(path, 12), 8, 1));
  return node < 1 ? 1 : node;
}

// A blank before a number of 0 or more, "-" before a negative one.
std::string SignedNumberText(int64_t value) { return (value < 0 ? "" : " ") + NumberText(value); }

void ReadConnection(const TextLines& line, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  carried.com_port_name = line[4];
  caller.com_port = ComPortNumber(line[4], kDorInfoCheck);
  carried.baud_line = line[5];
  size_t blank = line[5].find(' ');
  if (blank != std::string::npos) caller.baud_rate = line[5].substr(0, blank);
  if (caller.com_port < 1 || caller.com_port > 15) {
    caller.local_flag = 1;
    caller.com_port = 0;
    caller.baud_rate = "LOCAL";
  } else {
    caller.local_flag = 0;
  }
}

}  // namespace

void ParseDorInfo(std::string_view bytes, CallerRecord& caller, const LocalTime& now) {
  caller.drop_file_format = kDorInfo;
  TextLines line = SplitTextLines(bytes, kDorInfoLines, true);
  caller.drop_file_line_end = line.line_end;
  CarriedValues& carried = caller.carried;
  carried.bbs_name = line[1];
  carried.dropfile_sysop_first_name = line[2];
  carried.dropfile_sysop_last_name = line[3];
  ReadConnection(line, caller);
  carried.dorinfo_line6 = line[6];
  caller.first_name = line[7];
  carried.last_name = line[8];
  caller.user_name = caller.first_name + " " + carried.last_name;
  carried.city = line[9];
  carried.graphics_text = line[10];
  caller.colour_flag = TrimLeading(line[10]) == "0" ? 0 : -1;
  caller.security_level = TextToInt32(line[11]);
  caller.time_allowed = TextToInt16(line[12]);
  carried.dorinfo_line13 = line[13];
  caller.node_number = NodeFromPath(caller.drop_file_path);
  caller.display_flag = -1;
  carried.port_rate = caller.baud_rate;
  caller.logon_time = HoursMinutes(now);
  caller.logon_minute = MinuteOfDay(now);
  caller.times_on = 1;
  caller.last_call_date = "01-01-80";
}

std::string SerialiseDorInfo(const CallerRecord& caller) {
  const CarriedValues& carried = caller.carried;
  LineWriter out;
  out.Add(Trim(carried.bbs_name));
  out.Add(carried.dropfile_sysop_first_name);
  out.Add(carried.dropfile_sysop_last_name);
  out.Add(caller.local_flag == 1 ? "COM0" : carried.com_port_name);
  out.Add(carried.baud_line);
  out.Add(carried.dorinfo_line6);
  out.Add(caller.first_name);
  out.Add(carried.last_name);
  out.Add(carried.city);
  out.Add(carried.graphics_text);
  out.Add(SignedNumberText(caller.security_level));
  out.Add(SignedNumberText(caller.time_left));
  if (!carried.dorinfo_line13.empty()) out.Add(carried.dorinfo_line13);
  return out.Text(caller);
}

void ReadDorInfo(CallerRecord& caller, const DropFileContext& context) {
  ParseDorInfo(LoadDropFile(caller.drop_file_path, kDorInfoCheck), caller, context.now);
}

}  // namespace vistrels
