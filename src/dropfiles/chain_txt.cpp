#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_io.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

constexpr size_t kChainTxtLines = 29;

// CHAIN.TXT counts time in seconds; the record keeps minutes.
int16_t MinutesFromSeconds(const std::string& line) { return ClampToInt16(TextToInt32(line) / 60); }

}  // namespace

void ParseChainTxt(std::string_view bytes, CallerRecord& caller) {
  caller.drop_file_format = kChainTxt;
  TextLines line = SplitTextLines(bytes, kChainTxtLines, true);
  caller.drop_file_line_end = line.line_end;
  CarriedValues& carried = caller.carried;
  carried.user_record_number = TextToInt16(line[1]);
  carried.alias = line[2];
  caller.user_name = line[3];
  caller.last_call_date = line[8];
  carried.page_length = TextToInt16(line[10]);
  caller.security_level = TextToInt32(line[11]);
  if (Contains(line[14], "1")) caller.colour_flag = -1;
  caller.local_flag = TextToInt16(line[15]) == 1 ? 0 : 1;
  caller.time_allowed = MinutesFromSeconds(line[16]);
  caller.baud_rate = Contains(line[20], "KB") ? "LOCAL" : line[20];
  caller.com_port = TextToInt16(line[21]);
  carried.bbs_name = line[22];
  carried.logon_second = TextToInt32(line[24]);
  caller.minutes_on = MinutesFromSeconds(line[25]);
  carried.upload_k = TextToInt32(line[26]);
  caller.uploads = TextToInt32(line[27]);
  carried.download_k = TextToInt32(line[28]);
  caller.downloads = TextToInt32(line[29]);
  caller.display_flag = -1;
  caller.node_number = 1;
}

void ReadChainTxt(CallerRecord& caller, const DropFileContext&) {
  ParseChainTxt(LoadDropFile(caller.drop_file_path, kChainTxtCheck), caller);
}

}  // namespace vistrels
