// The PCBoard file images parsed from and serialised to their bytes.
#include <algorithm>

#include "dropfiles/day_number.h"
#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/text_lines.h"
#include "platform/errors.h"

// The fixed-length records of the PCBoard family. Every image is completed to
// its full size before a field is looked at, so no field lies outside it.

namespace vistrels {
namespace {

// Turns the byte images of PCBOARD.SYS, the USERS record and USERS.SYS into CallerRecord fields
// and back. Each of the three parses keeps its completed image in caller.carried; the matching
// serialise starts from that image and overlays the fields it knows, so the other bytes go back as
// they were read. ParsePcboardSys runs first, because it sets the drop_file_format that
// ParseUsersRecord tests. With USERS.SYS, ParseUsersRecord leaves the city, phones, comment and
// tallies to ParseUsersSys, which runs last.
constexpr size_t kUsersPathLine = 29;

struct BinaryRange {
  size_t offset, width;
};

// A record as a blank one reads: blanks, with zeros where numbers are kept.
std::string BlankRecord(size_t size, std::initializer_list<BinaryRange> numbers) {
  std::string record(size, ' ');
  for (BinaryRange range : numbers) record.replace(range.offset, range.width, range.width, '\0');
  return record;
}

// The ranges cover the binary fields ReadPcboardCall reads: the record number at 23, two int16
// values from 52, two more from 61, then an int16 and the node byte from 109. Left as blanks, an
// int16 missing from a short file would read as 0x2020, or 8224, instead of 0.
const std::string& BlankPcboardSys() {
  static const std::string blank =
      BlankRecord(kPcboardSysSize, {{23, 2}, {52, 4}, {61, 4}, {109, 3}});
  return blank;
}

// The eight bytes from 107 to 114 are the fields of kUsersRecordTallies, 1 + 2 + 1 + 2 + 2; a
// change to that table has to be matched here.
const std::string& BlankUsersRecord() {
  static const std::string blank = BlankRecord(kUsersRecordSize, {{107, 8}});
  return blank;
}

// All zeros, unlike the other two: numbers past the end of a short record read as 0, and Cleaned
// turns missing texts into empty ones.
const std::string& BlankUsersSys() {
  static const std::string blank(kUsersSysSize, '\0');
  return blank;
}

// The record's bytes, cut to size or completed from the blank record.
std::string Completed(std::string_view bytes, const std::string& blank) {
  // Long input is cut at the blank's size; input of full size gets nothing added. A 100-byte
  // PCBOARD.SYS keeps bytes 0-99 and takes the rest from the blank.
  std::string record(bytes.substr(0, blank.size()));
  record += blank.substr(record.size());
  return record;
}

std::string Text(const std::string& image, size_t offset, size_t width) {
  return image.substr(offset, width);
}

std::string Trimmed(const std::string& image, size_t offset, size_t width) {
  return Trim(Text(image, offset, width));
}

// Some BBS packages pad names with zero bytes instead of blanks: both are
// trimmed from the ends.
std::string TrimmedName(const std::string& image, size_t offset, size_t width) {
  std::string text = Text(image, offset, width);
  // The length 2 is needed: without it the literal would end at its zero byte and only blanks
  // would be trimmed.
  size_t first = text.find_first_not_of(std::string_view(" \0", 2));
  // A field of nothing but padding has no first character, and substr would throw on npos.
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(std::string_view(" \0", 2));
  return text.substr(first, last - first + 1);
}

// Zero bytes pad the USERS.SYS texts: they count as blanks.
std::string Cleaned(const std::string& image, size_t offset, size_t width) {
  std::string text = Text(image, offset, width);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return Trim(text);
}

uint8_t Byte(const std::string& image, size_t offset) {
  return static_cast<uint8_t>(image[offset]);
}

int16_t Int16(const std::string& image, size_t offset) {
  // Low byte first: 2C 01 gives 300. The cast restores the sign, so FF FF gives -1.
  return static_cast<int16_t>(Byte(image, offset) | Byte(image, offset + 1) << 8);
}

// Cuts or pads the text to exactly width bytes, so the image keeps its size and the fields behind
// it keep their offsets.
void PutText(std::string& image, size_t offset, size_t width, std::string_view text) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  image.replace(offset, width, field);
}

void PutInt16(std::string& image, size_t offset, int64_t value) {
  image[offset] = static_cast<char>(value & 0xFF);
  image[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutByte(std::string& image, size_t offset, int64_t value) {
  image[offset] = static_cast<char>(value & 0xFF);
}

// PutByte keeps the low eight bits and would store 256 as 0, so the one-byte fields are checked
// here first.
void RequireByte(int64_t value) {
  if (value < 0 || value > 255) throw RuntimeError(ErrorNumber::kIllegalFunctionCall);
}

// Where a record keeps the caller's level and tallies, each one byte or a
// little-endian int16.
struct Tallies {
  BinaryRange security_level, times_on, page_length, uploads, downloads;
};
constexpr Tallies kUsersRecordTallies{{107, 1}, {108, 2}, {110, 1}, {111, 2}, {113, 2}};
constexpr Tallies kUsersSysTallies{{145, 2}, {147, 2}, {149, 1}, {150, 2}, {152, 2}};

int32_t Number(const std::string& image, BinaryRange field) {
  return field.width == 1 ? Byte(image, field.offset) : Int16(image, field.offset);
}

void PutNumber(std::string& image, BinaryRange field, int64_t value) {
  if (field.width == 1) {
    PutByte(image, field.offset, value);
  } else {
    PutInt16(image, field.offset, value);
  }
}

void ReadTallies(const std::string& image, const Tallies& at, CallerRecord& caller) {
  caller.security_level = Number(image, at.security_level);
  caller.times_on = static_cast<int16_t>(Number(image, at.times_on));
  caller.carried.page_length = static_cast<int16_t>(Number(image, at.page_length));
  caller.uploads = Number(image, at.uploads);
  caller.downloads = Number(image, at.downloads);
}

// USERS.SYS's times on go back as the BBS wrote them; the USERS record gets the call's.
void WriteTallies(std::string& image, const Tallies& at, const CallerRecord& caller,
                  bool times_on) {
  PutNumber(image, at.security_level, caller.security_level);
  if (times_on) PutNumber(image, at.times_on, caller.times_on);
  PutNumber(image, at.page_length, caller.carried.page_length);
  PutNumber(image, at.uploads, caller.uploads);
  PutNumber(image, at.downloads, caller.downloads);
}

// PCBoard's flags are two characters: "-1" on, anything else off (" 0" written).
bool MinusOneFlag(const std::string& image, size_t offset) {
  return Text(image, offset, 2) == "-1";
}

std::string FlagText(bool flag) { return flag ? "-1" : " 0"; }

void ReadPcboardFlags(const std::string& image, CallerRecord& caller) {
  caller.display_flag = MinusOneFlag(image, 0);
  caller.printer_flag = MinusOneFlag(image, 2);
  caller.page_bell_flag = MinusOneFlag(image, 4);
  caller.caller_alarm_flag = MinusOneFlag(image, 6);
  caller.pcboard_sysop_flag = Trimmed(image, 8, 1);
  caller.error_correction = MinusOneFlag(image, 9) ? 1 : 0;
  // Only a capital Y turns graphics on; any other byte is carried as N.
  bool graphics = image[11] == 'Y';
  caller.carried.graphics_text = graphics ? "Y" : "N";
  caller.colour_flag = graphics;
  caller.carried.pcboard_byte12 = Text(image, 12, 1);
}

// With USERS.SYS the user name and password are left alone here; ParseUsersSys takes them from its
// own record.
void ReadPcboardCall(const std::string& image, CallerRecord& caller, DropFileFormat format) {
  CarriedValues& carried = caller.carried;
  carried.user_record_number = Int16(image, 23);
  caller.first_name = TrimmedName(image, 25, 15);
  if (format == kPcboardSys) carried.password = Trimmed(image, 40, 12);
  caller.logon_minute = Int16(image, 52);
  if (format == kPcboardSys) caller.minutes_on = Int16(image, 54);
  caller.logon_time = Text(image, 56, 5);
  carried.conference_number = Int16(image, 61);
  // The file counts in K: 100 becomes 102400 bytes, and the largest int16 still fits an int32 at
  // 33553408.
  carried.download_byte_limit = int32_t{Int16(image, 63)} * 1024;
  carried.conference = Text(image, 65, 1);
  if (format == kPcboardSys) {
    carried.pcboard_offset80_text = Text(image, 80, 4);
    caller.user_name = TrimmedName(image, 84, 25);
  }
  caller.time_allowed = Int16(image, 109);
  caller.node_number = Byte(image, 111);
  char port = image[125];
  // The port is an ASCII digit, so '2' gives 2; a blank or any other character gives 0.
  caller.com_port = port >= '0' && port <= '9' ? port - '0' : 0;
}

void ReadUsersRecordCaller(const std::string& image, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  carried.city = Trimmed(image, 25, 24);
  carried.data_phone = Trimmed(image, 61, 13);
  carried.home_phone = Trimmed(image, 74, 13);
  carried.expert_mode = Text(image, 98, 1);
  carried.default_protocol = Text(image, 99, 1);
  ReadTallies(image, kUsersRecordTallies, caller);
  carried.comment = Text(image, 123, 30);
}

}  // namespace

void ParsePcboardSys(std::string_view bytes, CallerRecord& caller, DropFileFormat format) {
  caller.drop_file_format = format;
  std::string image = Completed(bytes, BlankPcboardSys());
  caller.carried.pcboard_sys_image = image;
  caller.baud_rate = UpperCase(Trimmed(image, 18, 5));
  caller.carried.port_rate = Trimmed(image, 13, 5);
  // An empty speed ends the program before the flags and call fields are read. Input shorter than
  // 19 bytes ends here as well, since bytes 18-22 are then filled with blanks.
  if (caller.baud_rate.empty()) throw DropFileEndsProgram{};
  ReadPcboardFlags(image, caller);
  ReadPcboardCall(image, caller, format);
}

std::string SerialisePcboardSys(const CallerRecord& caller) {
  std::string image = Completed(caller.carried.pcboard_sys_image, BlankPcboardSys());
  PutText(image, 0, 2, FlagText(caller.display_flag));
  PutText(image, 2, 2, FlagText(caller.printer_flag));
  PutText(image, 4, 2, FlagText(caller.page_bell_flag));
  PutText(image, 6, 2, FlagText(caller.caller_alarm_flag));
  // These two bytes were read as time_allowed; the time left goes back in their place.
  PutInt16(image, 109, caller.time_left);
  PutInt16(image, 63, caller.carried.download_byte_limit / 1024);
  PutInt16(image, 54, caller.minutes_on);
  PutText(image, 11, 1, caller.carried.graphics_text);
  PutText(image, 8, 1, caller.pcboard_sysop_flag);
  PutText(image, 12, 1, caller.carried.pcboard_byte12);
  // Only the PCBOARD.SYS parse fills this text; for USERS.SYS the four bytes stay as the image has
  // them.
  if (caller.drop_file_format == kPcboardSys)
    PutText(image, 80, 4, Trim(caller.carried.pcboard_offset80_text));
  return image;
}

std::string ParsePcboardDat(std::string_view bytes) {
  return UsersPathOf(SplitTextLines(bytes, kPcboardDatLines, false));
}

std::string UsersPathOf(const TextLines& lines) {
  // TextLineLoop makes its full set of lines in advance, so without this check a file that is too
  // short would give an empty path instead of an error.
  if (lines.lines_read < kPcboardDatLines) throw RuntimeError(ErrorNumber::kInputPastEnd);
  return lines[kUsersPathLine];
}

void ParseUsersRecord(std::string_view record, CallerRecord& caller) {
  std::string image = Completed(record, BlankUsersRecord());
  caller.carried.users_record_image = image;
  if (caller.drop_file_format == kPcboardSys) ReadUsersRecordCaller(image, caller);
  std::string date = Trimmed(image, 87, 6);  // YYMMDD
  // With 240315 the parts come from positions 3, 5 and 1 and give 03-15-24.
  caller.last_call_date = Mid(date, 3, 2) + "-" + Mid(date, 5, 2) + "-" + Mid(date, 1, 2);
  caller.carried.last_scan_date = Text(image, 101, 6);
  caller.carried.expiration_date = Text(image, 185, 6);
}

std::string SerialiseUsersRecord(const CallerRecord& caller) {
  const CarriedValues& carried = caller.carried;
  // Both checks come before the image is built, and the writers serialise before they write, so a
  // refused value leaves the files untouched.
  RequireByte(caller.security_level);
  RequireByte(carried.page_length);
  std::string image = Completed(carried.users_record_image, BlankUsersRecord());
  PutText(image, 25, 24, carried.city);
  PutText(image, 61, 13, carried.data_phone);
  PutText(image, 74, 13, carried.home_phone);
  PutText(image, 98, 1, carried.expert_mode);
  PutText(image, 99, 1, carried.default_protocol);
  PutText(image, 101, 6, carried.last_scan_date);
  WriteTallies(image, kUsersRecordTallies, caller, true);
  PutText(image, 123, 30, carried.comment);
  PutText(image, 185, 6, carried.expiration_date);
  const std::string& date = caller.last_call_date;  // MM-DD-YY back to YYMMDD
  // 03-15-24 gives 24, 03 and 15, written as 240315.
  PutText(image, 87, 6, Mid(date, 7, 2) + Mid(date, 1, 2) + Mid(date, 4, 2));
  return image;
}

void ParseUsersSys(std::string_view record, CallerRecord& caller) {
  CarriedValues& carried = caller.carried;
  std::string image = Completed(record, BlankUsersSys());
  carried.users_sys_image = image;
  caller.user_name = Cleaned(image, 40, 26);
  carried.city = Cleaned(image, 66, 25);
  carried.password = Cleaned(image, 91, 13);
  carried.data_phone = Trimmed(image, 104, 14);
  carried.home_phone = Trimmed(image, 118, 14);
  // SerialiseUsersRecord writes this as a single character, so the byte is turned into Y or N
  // here.
  carried.expert_mode = Byte(image, 140) == 1 ? "Y" : "N";
  carried.default_protocol = Text(image, 141, 1);
  ReadTallies(image, kUsersSysTallies, caller);
  carried.comment = Cleaned(image, 158, 31);
  carried.elapsed_minutes_today = Int16(image, 220);
}

std::string SerialiseUsersSys(const CallerRecord& caller, const LocalTime& now) {
  const CarriedValues& carried = caller.carried;
  RequireByte(carried.page_length);
  std::string image = Completed(carried.users_sys_image, BlankUsersSys());
  PutByte(image, 39, 1);
  PutText(image, 134, 6, HoursMinutes(now) + " ");
  PutText(image, 141, 1, carried.default_protocol);
  WriteTallies(image, kUsersSysTallies, caller, false);
  PutInt16(image, 220, int64_t{carried.elapsed_minutes_today} + caller.time_adjustment);
  // The date is the text ParseUsersRecord took from the USERS record, so that parse must have run
  // before this.
  PutInt16(image, 222, DayNumber(carried.expiration_date));
  return image;
}

}  // namespace vistrels
