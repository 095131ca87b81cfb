#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_io.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

constexpr size_t kUserInfoLines = 19;

}  // namespace

void ParseUserInfo(std::string_view bytes, CallerRecord& caller) {
  caller.drop_file_format = kUserInfo;
  TextLines line = SplitTextLines(bytes, kUserInfoLines, true);
  caller.drop_file_line_end = line.line_end;
  CarriedValues& carried = caller.carried;
  caller.user_name = line[1];
  caller.baud_rate = line[2];
  carried.userinfo_line3 = line[3];
  carried.ansi_text = line[4];
  caller.error_correction = line[5] == "Y" ? 1 : 0;
  carried.userinfo_line6 = line[6];
  caller.logon_time = Trim(Left(line[6], 5));
  caller.logon_minute = MinuteFromTimeText(caller.logon_time);
  carried.userinfo_line7 = line[7];
  caller.time_allowed = TextToInt16(line[8]);
  carried.userinfo_line9 = line[9];
  carried.userinfo_line10 = TextToInt16(line[10]);
  carried.userinfo_line11 = TextToInt16(line[11]);
  carried.userinfo_line12 = line[12];
  carried.userinfo_line13 = TextToInt16(line[13]);
  carried.userinfo_line14 = line[14];
  carried.alias = line[15];
  carried.userinfo_line16 = line[16];
  carried.userinfo_line17 = TextToInt32(line[17]);
  carried.userinfo_line18 = TextToInt32(line[18]);
  carried.last_scan_date = line[19];
}

std::string SerialiseUserInfo(const CallerRecord& caller) {
  const CarriedValues& carried = caller.carried;
  LineWriter out;
  out.Add(caller.user_name);
  out.Add(caller.baud_rate);
  out.Add(carried.userinfo_line3);
  out.Add(carried.ansi_text);
  out.AddYesNo(caller.error_correction == 1);
  out.Add(carried.userinfo_line6);
  out.Add(carried.userinfo_line7);
  out.Add(caller.time_left);
  out.Add(carried.userinfo_line9);
  out.Add(carried.userinfo_line10);
  out.Add(carried.userinfo_line11);
  out.Add(carried.userinfo_line12);
  out.Add(carried.userinfo_line13);
  out.Add(carried.userinfo_line14);
  out.Add(carried.alias);
  out.Add(carried.userinfo_line16);
  out.Add(carried.userinfo_line17);
  out.Add(carried.userinfo_line18);
  out.Add(Trim(carried.last_scan_date));
  return out.Text(caller);
}

void ReadUserInfo(CallerRecord& caller, const DropFileContext&) {
  ParseUserInfo(LoadDropFile(caller.drop_file_path, kUserInfoCheck), caller);
}

}  // namespace vistrels
