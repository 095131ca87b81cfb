// The caller record every drop-file format reads into and writes from, and
// the text-to-number and number-to-text rules they share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vistrels {

/// Drop-file format codes, numbered in this order from 1: which reader
/// filled the record and which writer writes it back.
enum DropFileFormat : int16_t {
  kNoDropFile = 0,
  kPcboardSys,
  kUsersSys,
  kDoorSys,
  kCallInfo,
  kChainTxt,
  kDorInfo,
  kSfDoors,
  kUserInfo,
  kGtUser,
  kTriBbs,
  kDoor32Sys,
};
static_assert(kTriBbs == 10 && kDoor32Sys == 11);

/// The connection a drop file hands over by descriptor (DOOR32.SYS's comm
/// type): none named, a local call, a serial line or a telnet socket, or a
/// type the door does not know.
enum class HandedOverLine : int16_t { kNone, kLocal, kSerial, kTelnet, kUnknown };

/// Values a reader takes only so that the write-back can return them.
struct CarriedValues {
  // The caller.
  std::string last_name, alias, password;
  int16_t user_record_number = 0;
  std::string city, home_phone, data_phone, birth_date;
  int16_t page_length = 0;
  std::string expert_mode, default_protocol, comment, expiration_date, last_scan_date;
  // The BBS and its sysop.
  std::string bbs_name, dropfile_sysop_name, dropfile_sysop_first_name, dropfile_sysop_last_name;
  // The connection and the terminal.
  std::string port_rate, baud_line, com_port_name, doorsys_baud_text;
  int16_t data_bits = 0;
  std::string graphics_text, ansi_text, sfdoors_ansi_text;
  int16_t default_colour = 0;
  // Time.
  int32_t logon_second = 0;
  std::string seconds_left_text;
  int16_t time_credits = 0;
  std::string event_time, last_call_time;
  int16_t elapsed_minutes_today = 0;
  // Transfers and activity.
  int32_t upload_k = 0, download_k = 0, download_k_today = 0, daily_download_limit = 0,
          files_today = 0;
  int16_t daily_file_limit = 0;
  int32_t download_byte_limit = 0;
  int16_t doors_opened = 0, messages_left = 0;
  // Sysop console and PCBoard values.
  std::string pcboard_byte12, conference, conferences;
  int16_t conference_number = 0;
  std::string pcboard_offset80_text, main_directory, gen_directory;
  // Paths.
  std::string users_file_path;

  // A text drop file's lines as read (up to its line limit), and the lines
  // past its table for a format that writes them back as read.
  std::vector<std::string> lines_as_read;
  std::vector<std::string> lines_past_table;

  // Record images of the PCBoard files, held whole from read to write-back.
  std::string pcboard_sys_image;   // 128 bytes
  std::string users_record_image;  // 400 bytes
  std::string users_sys_image;     // 258 bytes
};

/// The one record of the caller and the call, as read (or made for a local
/// call) and as it is written back. The values the call changes as it runs
/// live in CallState; the write-back lays them over the ones marked here.
struct CallerRecord {
  // The caller.
  std::string user_name, first_name;
  int32_t security_level = 0;  // live
  int16_t times_on = 0;
  std::string last_call_date;
  // The BBS and its sysop.
  std::string sysop_name;
  /// A door server's member board (its tag, upper case); empty for a call
  /// of the board the door runs on. Its scores and top ten are that board's.
  /// Never written to a drop file.
  std::string board_tag;
  // The connection and the terminal.
  std::string baud_rate;
  int16_t com_port = 0;
  bool local_flag = false;       // a local call
  int16_t error_correction = 0;  // 1 or -1 by format
  int16_t node_number = 0;
  bool colour_flag = false;  // live
  bool ansi_flag = false;    // live
  HandedOverLine handed_over_line = HandedOverLine::kNone;
  /// The descriptor number the BBS handed over the call on; -1 for none (the
  /// call is then on standard input and output).
  int32_t handed_over_descriptor = -1;
  // Time, in minutes.
  int16_t time_allowed = 0;
  int16_t logon_minute = 0;
  std::string logon_time;
  int16_t minutes_on = 0;  // live
  int16_t time_left = 0;   // live
  int16_t door_start_minute = 0;
  int16_t time_adjustment = 0;  // live
  // Transfers.
  int32_t uploads = 0, downloads = 0;
  // Sysop console and PCBoard values, all live.
  bool display_flag = false, printer_flag = false, page_bell_flag = false,
       caller_alarm_flag = false;
  std::string pcboard_sysop_flag;
  // Paths and format.
  std::string drop_file_path;
  int16_t drop_file_format = kNoDropFile;
  /// The line end the text drop file was read with ("\r\n" or "\n").
  std::string drop_file_line_end = "\r\n";

  CarriedValues carried;
};

/// The number at the start of a text: optional blanks, sign, digits, point and
/// fraction; anything after is ignored; no number gives 0.
double LeadingNumber(std::string_view text);

/// A value rounded to the nearest integer, halves to the even neighbour, and
/// clamped into the field's range so that it never wraps.
int16_t RoundToInt16(double value);
int32_t RoundToInt32(double value);

/// Text to number as the readers do it.
inline int16_t TextToInt16(std::string_view text) { return RoundToInt16(LeadingNumber(text)); }
inline int32_t TextToInt32(std::string_view text) { return RoundToInt32(LeadingNumber(text)); }
template <typename Int>
Int TextToNumber(std::string_view text) {
  static_assert(std::is_same_v<Int, int16_t> || std::is_same_v<Int, int32_t>);
  if constexpr (std::is_same_v<Int, int16_t>) {
    return TextToInt16(text);
  } else {
    return TextToInt32(text);
  }
}

/// True when the number of a text lies outside the type's range, so that
/// reading it clamps ("4294967295" as int32).
bool ClampedOnReading16(std::string_view text);
bool ClampedOnReading32(std::string_view text);
template <typename Int>
bool ClampedOnReading(std::string_view text) {
  if constexpr (std::is_same_v<Int, int16_t>) {
    return ClampedOnReading16(text);
  } else {
    return ClampedOnReading32(text);
  }
}

/// Number to text as the writers do it: "-" for negatives, nothing before positives.
std::string NumberText(int64_t value);

/// Number as BASIC prints it: a blank or "-", the digits, one trailing blank.
std::string PrintNumber(int64_t value);

}  // namespace vistrels
