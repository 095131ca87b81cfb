// DOOR32.SYS read as real BBSes write it: each comm type, the quirks of some
// writers, short and overlong files, LF or CR LF lines, any letter case.
#include <gtest/gtest.h>

#include "dropfile_test_support.h"
#include "dropfiles/text_lines.h"
#include "support/harness.h"

namespace vistrels::testing {
namespace {

const std::vector<std::string> kTelnetCall = {
    "2", "7", "38400", "Mystic BBS v1.12", "42", "John Smith", "Johnny", "30", "45", "1", "3"};

// Counts lines from 1 and works on a copy, so kTelnetCall stays as it is. A line of 0 or one past
// the end throws from at().
std::vector<std::string> With(std::vector<std::string> lines, size_t line, std::string text) {
  lines.at(line - 1) = std::move(text);
  return lines;
}

// The value as a number in text form, so that a failed comparison prints something readable.
std::string LineText(HandedOverLine line) { return std::to_string(static_cast<int>(line)); }

// expected lists just the fields the case is about; ExpectFields ignores the others.
struct Door32Case {
  const char* name;
  std::string bytes;
  FieldList expected;
};

const Door32Case kCases[] = {
    {"TelnetOnASocketHandle",
     CrLfText(kTelnetCall),
     {{"drop_file_format", "11"},
      {"baud_rate", "38400"},
      {"carried.bbs_name", "Mystic BBS v1.12"},
      {"carried.user_record_number", "42"},
      {"user_name", "John Smith"},
      {"carried.alias", "Johnny"},
      {"security_level", "30"},
      {"time_allowed", "45"},
      {"colour_flag", "true"},
      {"node_number", "3"},
      {"display_flag", "true"},
      {"logon_time", "10:05"},
      {"times_on", "1"}}},
    {"SerialLineWithLfEnds",
     JoinTextLines(With(kTelnetCall, 1, "1"), "\n"),
     {{"node_number", "3"}}},
    {"LocalWithAsciiEmulation",
     CrLfText(With(With(kTelnetCall, 1, "0"), 10, "0")),
     {{"colour_flag", "false"}, {"user_name", "John Smith"}}},
    {"SecondsOnLine9AreMinutes", CrLfText(With(kTelnetCall, 9, "2700")), {{"time_allowed", "45"}}},
    {"ADayOfMinutesIsStillMinutes",
     CrLfText(With(kTelnetCall, 9, "1440")),
     {{"time_allowed", "1440"}}},
    {"ShortFileLeavesTheRestEmpty",
     CrLfText({"2", "7", "38400"}),
     {{"user_name", ""}, {"node_number", "0"}, {"time_allowed", "0"}}},
    {"OverlongFileIgnoresTheLinesPast11",
     CrLfText({"2", "7", "38400", "BBS", "1", "Ann Lee", "Ann", "10", "20", "1", "2", "x", "y"}),
     {{"node_number", "2"}, {"user_name", "Ann Lee"}}},
    {"EmptyFile", "", {{"drop_file_format", "11"}, {"user_name", ""}}},
};

class Door32SysTest : public ::testing::TestWithParam<Door32Case> {};

TEST_P(Door32SysTest, ReadsTheFields) {
  CallerRecord caller;
  ParseAs<kDoor32Sys>(GetParam().bytes, caller, kReadTime);
  ExpectFields(caller, GetParam().expected);
}

// The case name becomes part of the test's name, so it must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(RealWriters, Door32SysTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HandoverCase {
  const char* comm_type;
  const char* handle;
  HandedOverLine line;
  int32_t descriptor;
};

// Line 1 and line 2 as they are read; the door checks the descriptor later.
TEST(Door32SysTest, CommTypeAndHandle) {
  // An empty handle reads as -1 rather than 0, which could be a real descriptor. An unrecognised
  // comm type still keeps the handle that was read.
  const HandoverCase kHandovers[] = {
      {"0", "0", HandedOverLine::kLocal, 0},  {"1", "5", HandedOverLine::kSerial, 5},
      {"2", "7", HandedOverLine::kTelnet, 7}, {"2", "-1", HandedOverLine::kTelnet, -1},
      {"2", "", HandedOverLine::kTelnet, -1}, {"3", "7", HandedOverLine::kUnknown, 7},
      {"", "7", HandedOverLine::kUnknown, 7}, {"x", "7", HandedOverLine::kUnknown, 7},
  };
  for (const HandoverCase& test : kHandovers) {
    SCOPED_TRACE(std::string(test.comm_type) + "/" + test.handle);
    CallerRecord caller;
    ParseAs<kDoor32Sys>(CrLfText(With(With(kTelnetCall, 1, test.comm_type), 2, test.handle)),
                        caller, kReadTime);
    EXPECT_EQ(LineText(caller.handed_over_line), LineText(test.line));
    EXPECT_EQ(caller.handed_over_descriptor, test.descriptor);
  }
}

TEST(Door32SysTest, ChosenByNameInAnyLetterCaseAndNeverWrittenBack) {
  for (const char* path : {"/BBS/NODE1/DOOR32.SYS", "/bbs/node1/door32.sys"}) {
    const DropFileFormatRow* format = FormatForPath(path);
    ASSERT_NE(format, nullptr) << path;
    EXPECT_EQ(format->code, kDoor32Sys);
  }
  EXPECT_NE(FormatForPath("/BBS/DOOR.SYS")->code, kDoor32Sys);
  TempDir dir;
  // Stored in lower case and opened in upper case, so the reader has to find the name without
  // regard to case.
  dir.Write("door32.sys", CrLfText(kTelnetCall));
  CallerRecord caller;
  caller.drop_file_path = "DOOR32.SYS";
  ReadAs<kDoor32Sys>(caller, DropFileContext{kReadTime, ""});
  EXPECT_EQ(caller.user_name, "John Smith");
  CallState live = StartingCallState(caller);
  // Gives the call a time left that differs from the file's 45 minutes, so a write would change
  // the bytes. WriteDropFile still returns true for this format, which it leaves as it was.
  live.last_counted.time_left = 3;
  EXPECT_TRUE(WriteDropFile(caller, live, kReadTime));
  EXPECT_EQ(dir.Read("door32.sys"), CrLfText(kTelnetCall));
}

}  // namespace
}  // namespace vistrels::testing
