// The edge cases of the text readers, on the pure parses: a fixture with a
// few lines changed (or cut short) and the fields that must come of it.
#include <gtest/gtest.h>

#include "dropfile_test_support.h"
#include "dropfiles/drop_file_formats.h"
#include "platform/errors.h"

namespace vistrels::testing {
namespace {

using LineChanges = std::vector<std::pair<size_t, std::string>>;
// Parse cuts a file only when keep_lines is below its number of lines, so a value this large
// stands for no cut.
constexpr size_t kAllLines = 999;

struct TextInput {
  DropFileFormat format;
  const char* fixture;
  // Line numbers count from 1 and must exist in the whole fixture: Parse uses at(), which throws
  // std::out_of_range otherwise.
  LineChanges changes;
  // Counts from the top of the file; 0 leaves no lines at all, as the empty-file failures need.
  size_t keep_lines = kAllLines;
  // No file is opened under this path. It matters to the DORINFO cases, where the expected node
  // follows the digit in the name: DORINFO2.DEF gives node 2, DORINFO.DEF gives node 1.
  const char* path = "C:\\BBS\\DORINFO1.DEF";
};

// Builds the file's bytes in memory and hands them to the parse for the row's format. Errors the
// parse throws pass through to the caller, which TextFailureTest depends on.
void Parse(const TextInput& input, CallerRecord& caller) {
  std::vector<std::string> lines = LinesOf(Fixture(input.fixture));
  // Changes come before the cut, so a row may number its lines by the full fixture whatever
  // keep_lines says.
  for (const auto& [line, text] : input.changes) lines.at(line - 1) = text;
  // The check keeps resize from growing the vector: with keep_lines at 999 it would otherwise
  // append empty lines, and a short file would no longer be tested as one.
  if (input.keep_lines < lines.size()) lines.resize(input.keep_lines);
  std::string bytes = CrLfText(lines);
  caller.drop_file_path = input.path;
  // The format is a template argument and must be known at compile time, so the row's run-time
  // value is mapped here. ParseUntimed takes no clock; the others get kReadTime, which shows up in
  // fields such as the logon time 10:05 of a DOOR.SYS cut to 33 lines.
  switch (input.format) {
    case kDoorSys: ParseAs<kDoorSys>(bytes, caller, kReadTime); break;
    case kCallInfo: ParseUntimed<kCallInfo>(bytes, caller); break;
    case kChainTxt: ParseUntimed<kChainTxt>(bytes, caller); break;
    case kDorInfo: ParseAs<kDorInfo>(bytes, caller, kReadTime); break;
    case kSfDoors: ParseAs<kSfDoors>(bytes, caller, kReadTime); break;
    case kUserInfo: ParseUntimed<kUserInfo>(bytes, caller); break;
    case kGtUser: ParseAs<kGtUser>(bytes, caller, kReadTime); break;
    case kTriBbs: ParseAs<kTriBbs>(bytes, caller, kReadTime); break;
    // FAIL() returns from this void function only; the test that called it runs on with a record
    // no parse has filled.
    default: FAIL() << "not a text format";
  }
}

struct EdgeCase {
  const char* name;
  TextInput input;
  FieldList expected;
};

// Several values follow from arithmetic. CHAIN.TXT seconds become whole minutes: 5400 / 60 = 90,
// 59 gives 0, and a huge count stops at 32767. SFDOORS.DAT second 33000 is 9 h 10 min, hence 9:10,
// while logon_minute 605 is the reading time 10:05. GTUSER.BBS ranks its first character
// downwards: z is 1, Z 27, A 52, 9 is 53, 0 is 62, and ! gives 63. Its logon time is the line's
// last five characters, so A JOHN DOE yields N DOE. A last name of ; becomes a blank, which after
// the joining blank leaves two at the end of user_name.
const EdgeCase kEdgeCases[] = {
    {"DoorSysCom0KeepsTheBaudText",
     {kDoorSys, "DOOR.SYS", {{1, "COM0"}}},
     {{"com_port", "0"}, {"baud_rate", "19200"}, {"local_flag", "false"}}},
    {"DoorSysCom10", {kDoorSys, "DOOR.SYS", {{1, "COM10:"}}}, {{"com_port", "10"}}},
    {"DoorSysComAbove15IsLocal",
     {kDoorSys, "DOOR.SYS", {{1, "COM16:"}}},
     {{"com_port", "0"}, {"baud_rate", "LOCAL"}, {"local_flag", "true"}}},
    {"DoorSysNgIsNoColour",
     {kDoorSys, "DOOR.SYS", {{20, "NG"}}},
     {{"colour_flag", "false"}, {"carried.graphics_text", "NG"}}},
    {"DoorSysMonthDayYear",
     {kDoorSys, "DOOR.SYS", {{17, "12/31/95"}}},
     {{"last_call_date", "12-31-95"}}},
    {"DoorSysWithoutLogonTimeTakesNow",
     {kDoorSys, "DOOR.SYS", {}, 33},
     {{"logon_time", "10:05"}, {"logon_minute", "605"}, {"error_correction", "0"}}},
    {"DoorSysNumberOutOfRangeIsClamped",
     {kDoorSys, "DOOR.SYS", {{16, "40000"}, {3, "-99999"}}},
     {{"times_on", "32767"}, {"carried.data_bits", "-32768"}}},
    {"CallInfoBareComPortNumber",
     {kCallInfo, "CALLINFO.BBS", {{29, "1"}}},
     {{"com_port", "1"}, {"carried.com_port_name", "1"}}},
    {"CallInfoSpeedCode0", {kCallInfo, "CALLINFO.BBS", {{2, "0"}}}, {{"baud_rate", "2400"}}},
    {"CallInfoSpeedCode1", {kCallInfo, "CALLINFO.BBS", {{2, "1"}}}, {{"baud_rate", "300"}}},
    {"CallInfoSpeedCode2", {kCallInfo, "CALLINFO.BBS", {{2, "2"}}}, {{"baud_rate", "1200"}}},
    {"CallInfoSpeedCode3", {kCallInfo, "CALLINFO.BBS", {{2, "3"}}}, {{"baud_rate", "9600"}}},
    {"CallInfoSpeedCode5IsLocal",
     {kCallInfo, "CALLINFO.BBS", {{2, "5"}}},
     {{"baud_rate", "LOCAL"}, {"local_flag", "true"}}},
    {"CallInfoUnknownSpeedCodeStays",
     {kCallInfo, "CALLINFO.BBS", {{2, "7"}}},
     {{"baud_rate", "7"}, {"local_flag", "false"}}},
    {"CallInfoLine28Local",
     {kCallInfo, "CALLINFO.BBS", {{28, "local"}}},
     {{"baud_rate", "LOCAL"}, {"local_flag", "true"}}},
    {"CallInfoOf30Lines",
     {kCallInfo, "CALLINFO.BBS", {}, 30},
     {{"carried.port_rate", ""},
      {"node_number", "1"},
      {"error_correction", "0"},
      {"com_port", "2"}}},
    {"CallInfoNodeBelow1", {kCallInfo, "CALLINFO.BBS", {{35, "0"}}}, {{"node_number", "1"}}},
    {"ChainTxt5400Seconds", {kChainTxt, "CHAIN.TXT", {{16, "5400"}}}, {{"time_allowed", "90"}}},
    {"ChainTxt59Seconds", {kChainTxt, "CHAIN.TXT", {{16, "59"}}}, {{"time_allowed", "0"}}},
    {"ChainTxtHugeSecondsClamp",
     {kChainTxt, "CHAIN.TXT", {{16, "99999999999"}}},
     {{"time_allowed", "32767"}}},
    {"ChainTxtKbSpeedIsLocal",
     {kChainTxt, "CHAIN.TXT", {{20, "14.4KB"}, {15, "0"}}},
     {{"baud_rate", "LOCAL"}, {"local_flag", "true"}}},
    {"DorInfoCom0And0BaudIsLocal",
     {kDorInfo, "DORINFO1.DEF", {{4, "COM0"}, {5, "0 BAUD"}}, kAllLines, "C:\\BBS\\DORINFO1.DEF"},
     {{"local_flag", "true"}, {"baud_rate", "LOCAL"}, {"com_port", "0"}, {"node_number", "1"}}},
    {"DorInfoWithoutADigitIsNode1",
     {kDorInfo, "DORINFO1.DEF", {}, kAllLines, "C:\\DORINFO.DEF"},
     {{"node_number", "1"}}},
    {"DorInfoDigitIsTheNode",
     {kDorInfo, "DORINFO1.DEF", {}, kAllLines, "C:\\BBS\\DORINFO2.DEF"},
     {{"node_number", "2"}}},
    {"DorInfoBaudLineWithoutBlank",
     {kDorInfo, "DORINFO1.DEF", {{5, "19200"}}},
     {{"baud_rate", ""}, {"carried.baud_line", "19200"}}},
    {"DorInfoGraphicsZeroIsNoColour",
     {kDorInfo, "DORINFO1.DEF", {{10, "0"}}},
     {{"colour_flag", "false"}}},
    {"SfDoors33000LogonSeconds",
     {kSfDoors, "SFDOORS.DAT", {{15, "33000"}}},
     {{"logon_time", "9:10"}, {"logon_minute", "605"}}},
    {"SfDoorsSpeed0IsLocal", {kSfDoors, "SFDOORS.DAT", {{5, "0"}}}, {{"baud_rate", "LOCAL"}}},
    {"SfDoorsSpeed2400", {kSfDoors, "SFDOORS.DAT", {{5, "2400"}}}, {{"baud_rate", "2400"}}},
    {"SfDoorsFalseLeavesFlags",
     {kSfDoors, "SFDOORS.DAT", {{10, "FALSE"}, {21, "false"}}},
     {{"ansi_flag", "false"}, {"colour_flag", "false"}, {"error_correction", "0"}}},
    {"TriBbsZeroSpeedsAreLocal",
     {kTriBbs, "TRIBBS.SYS", {{13, "0"}, {14, "0"}}},
     {{"baud_rate", "LOCAL"}, {"carried.port_rate", "LOCAL"}}},
    {"TriBbsLinesAreNotTrimmed",
     {kTriBbs, "TRIBBS.SYS", {{2, " JOHN DOE "}, {5, " N "}}},
     {{"user_name", " JOHN DOE "}, {"first_name", ""}, {"carried.expert_mode", "N"}}},
    {"GtUserSmallZ",
     {kGtUser, "GTUSER.BBS", {{1, "z JOHN DOE X 2400 ANSI 01/15/94 60 45 10:00"}}},
     {{"security_level", "1"}, {"baud_rate", "2400"}, {"carried.port_rate", ""}}},
    {"GtUserCapitalZ",
     {kGtUser, "GTUSER.BBS", {{1, "Z JOHN DOE X 2400 NONE 01/15/94 60 45 10:00"}}},
     {{"security_level", "27"}, {"colour_flag", "false"}}},
    {"GtUserDigit0",
     {kGtUser, "GTUSER.BBS", {{1, "0 JOHN DOE X 2400 ANSI 01/15/94 60 45 10:00"}}},
     {{"security_level", "62"}}},
    {"GtUserDigit9",
     {kGtUser, "GTUSER.BBS", {{1, "9 JOHN DOE X 2400 ANSI 01/15/94 60 45 10:00"}}},
     {{"security_level", "53"}}},
    {"GtUserPunctuation",
     {kGtUser, "GTUSER.BBS", {{1, "! JOHN DOE X 2400 ANSI 01/15/94 60 45 10:00"}}},
     {{"security_level", "63"}}},
    {"GtUserSemicolonLastName",
     {kGtUser, "GTUSER.BBS", {{1, "A JOHN ; X LOCAL ANSI 01/15/94 30 90 10:00"}}},
     {{"carried.last_name", " "},
      {"user_name", "JOHN  "},
      {"baud_rate", "LOCAL"},
      {"local_flag", "true"},
      {"time_allowed", "25"}}},
    {"GtUserFewBlanksLeavesWordsEmpty",
     {kGtUser, "GTUSER.BBS", {{1, "A JOHN DOE"}}},
     {{"security_level", "52"},
      {"first_name", "JOHN"},
      {"carried.last_name", ""},
      {"baud_rate", ""},
      {"last_call_date", ""},
      {"logon_time", "N DOE"}}},
    {"GtUserOneWord",
     {kGtUser, "GTUSER.BBS", {{1, "A"}}},
     {{"first_name", ""}, {"user_name", " "}, {"logon_time", "A"}}},
};

class TextEdgeCaseTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(TextEdgeCaseTest, GivesTheFields) {
  CallerRecord caller;
  Parse(GetParam().input, caller);
  ExpectFields(caller, GetParam().expected);
}

// The row's name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(TextReaders, TextEdgeCaseTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  TextInput input;
  int code;
};

const FailureCase kFailures[] = {
    {"DoorSysShortComPortLine", {kDoorSys, "DOOR.SYS", {{1, "CO"}}}, 5},
    {"DoorSysEmptyComPortLine", {kDoorSys, "DOOR.SYS", {{1, ""}}}, 5},
    {"DoorSysEmptyFile", {kDoorSys, "DOOR.SYS", {}, 0}, 5},
    {"CallInfoOf20Lines", {kCallInfo, "CALLINFO.BBS", {}, 20}, 5},
    {"CallInfoComPortLineWithoutANumber", {kCallInfo, "CALLINFO.BBS", {{29, "CO"}}}, 5},
    {"DorInfoShortComPortLine", {kDorInfo, "DORINFO1.DEF", {{4, "C1"}}}, 5},
    {"GtUserEmptyFile", {kGtUser, "GTUSER.BBS", {}, 0}, 62},
    {"GtUserBlankLine", {kGtUser, "GTUSER.BBS", {{1, "   "}}}, 62},
};

class TextFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TextFailureTest, ReportsTheRunTimeError) {
  CallerRecord caller;
  try {
    Parse(GetParam().input, caller);
    // Reached when the parse accepts the input. An exception of another type is not caught below
    // either; GoogleTest then reports it as a failure of this test.
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(LoggedNumber(error.failure.number), GetParam().code);
  }
}

INSTANTIATE_TEST_SUITE_P(TextReaders, TextFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vistrels::testing
