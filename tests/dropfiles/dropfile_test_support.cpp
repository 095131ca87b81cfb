/*
 * Gives the drop-file tests their input bytes and their comparisons. Stored files are read whole,
 * and texts can be split into lines or built from them. For the comparisons a caller record
 * becomes a map from member name to text, with one Show overload for each kind of value, and
 * ExpectFields looks up the expected pairs in that map. Tables of plain strings can therefore
 * check fields of different types.
 */
#include "dropfile_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vistrels::testing {
namespace {

std::string Show(const std::string& text) { return text; }
std::string Show(int64_t number) { return std::to_string(number); }
// Accepts bool alone. A plain bool overload would make a call with a 16 bit integer ambiguous,
// since its conversions to bool and to int64_t rank the same.
template <typename Flag>
requires std::is_same_v<Flag, bool> std::string Show(Flag flag) { return flag ? "true" : "false"; }

}  // namespace

std::string Fixture(const std::string& name) {
  // Binary mode keeps CR LF pairs and control bytes as stored.
  std::ifstream in(std::string(VISTRELS_SOURCE_DIR) + "/tests/dropfiles/fixtures/" + name,
                   std::ios::binary);
  // A missing file fails the test but does not stop it; the caller goes on with an empty text.
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  // A line end at the very end adds no empty line: "a\r\nb\r\n" gives a and b, while "a\n\n" gives
  // a and one empty line.
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Drops one CR at most, so a second one stays as part of the line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text = end == std::string_view::npos ? "" : text.substr(end + 1);
  }
  return lines;
}

std::string CrLfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Makes the key from the member's path as written, so FIELD(carried.city) is found under
// "carried.city". Renaming a member changes its key, and the string tables in the tests must
// follow.
#define FIELD(name) \
  { #name, Show(caller.name) }

// A member missing from this list cannot be checked by ExpectFields, so a new field needs its line
// here.
std::map<std::string, std::string> FieldsOf(const CallerRecord& caller) {
  return {
      FIELD(user_name),
      FIELD(first_name),
      FIELD(security_level),
      FIELD(times_on),
      FIELD(last_call_date),
      FIELD(sysop_name),
      FIELD(baud_rate),
      FIELD(com_port),
      FIELD(local_flag),
      FIELD(error_correction),
      FIELD(node_number),
      FIELD(colour_flag),
      FIELD(ansi_flag),
      FIELD(time_allowed),
      FIELD(logon_minute),
      FIELD(logon_time),
      FIELD(minutes_on),
      FIELD(time_left),
      FIELD(uploads),
      FIELD(downloads),
      FIELD(display_flag),
      FIELD(printer_flag),
      FIELD(page_bell_flag),
      FIELD(caller_alarm_flag),
      FIELD(pcboard_sysop_flag),
      FIELD(drop_file_format),
      FIELD(drop_file_line_end),
      FIELD(carried.last_name),
      FIELD(carried.alias),
      FIELD(carried.password),
      FIELD(carried.user_record_number),
      FIELD(carried.city),
      FIELD(carried.home_phone),
      FIELD(carried.data_phone),
      FIELD(carried.birth_date),
      FIELD(carried.page_length),
      FIELD(carried.expert_mode),
      FIELD(carried.default_protocol),
      FIELD(carried.comment),
      FIELD(carried.expiration_date),
      FIELD(carried.last_scan_date),
      FIELD(carried.bbs_name),
      FIELD(carried.dropfile_sysop_name),
      FIELD(carried.dropfile_sysop_first_name),
      FIELD(carried.dropfile_sysop_last_name),
      FIELD(carried.port_rate),
      FIELD(carried.baud_line),
      FIELD(carried.com_port_name),
      FIELD(carried.doorsys_baud_text),
      FIELD(carried.data_bits),
      FIELD(carried.graphics_text),
      FIELD(carried.ansi_text),
      FIELD(carried.sfdoors_ansi_text),
      FIELD(carried.default_colour),
      FIELD(carried.logon_second),
      FIELD(carried.seconds_left_text),
      FIELD(carried.time_credits),
      FIELD(carried.event_time),
      FIELD(carried.last_call_time),
      FIELD(carried.elapsed_minutes_today),
      FIELD(carried.upload_k),
      FIELD(carried.download_k),
      FIELD(carried.download_k_today),
      FIELD(carried.daily_download_limit),
      FIELD(carried.files_today),
      FIELD(carried.daily_file_limit),
      FIELD(carried.download_byte_limit),
      FIELD(carried.doors_opened),
      FIELD(carried.messages_left),
      FIELD(carried.pcboard_byte12),
      FIELD(carried.conference),
      FIELD(carried.conferences),
      FIELD(carried.conference_number),
      FIELD(carried.pcboard_offset80_text),
      FIELD(carried.main_directory),
      FIELD(carried.gen_directory),
      FIELD(carried.users_file_path),
  };
}

#undef FIELD

void ExpectFields(const CallerRecord& caller, const FieldList& expected) {
  std::map<std::string, std::string> fields = FieldsOf(caller);
  for (const auto& [name, value] : expected) {
    auto field = fields.find(name);
    if (field == fields.end()) {
      ADD_FAILURE() << "no field named " << name;
      continue;
    }
    EXPECT_EQ(field->second, value) << "field " << name;
  }
}

}  // namespace vistrels::testing
