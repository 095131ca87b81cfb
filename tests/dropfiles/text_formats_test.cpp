// Each text drop file read as a BBS writes it, and written back after a call
// that changed the time left, the security level and the sysop's toggles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "dropfile_test_support.h"
#include "dropfiles/drop_file.h"
#include "support/harness.h"

namespace vistrels::testing {
namespace {

using LineChanges = std::vector<std::pair<size_t, std::string>>;

struct TextFormatCase {
  const char* name;
  // The last one is the drop file under test and the only one written back; those before it are
  // files its reader needs beside it.
  std::vector<const char*> fixtures;  // written into bbs/ in lower case
  // Upper case with a backslash, while the test puts the file on disk as bbs/ plus a lower-case
  // name, so each row also relies on the path being resolved without regard to case.
  const char* drop_path;              // as the configuration names it
  void (*read)(CallerRecord&, const DropFileContext&);
  FieldList fields;
  // Numbers count from 1 and must lie inside the last fixture, because the test indexes
  // expected[line - 1] without a range check. An empty list means the file must come back
  // unchanged.
  LineChanges written;  // lines that differ from the fixture once written back
};

// Seven minutes of a door run that began with 30 left, and the sysop at work.
CallState MakeCall(const CallerRecord& caller) {
  // The fields not set below keep the value StartingCallState gives them for this caller, so the
  // changes in the file can be traced to the lines that follow.
  CallState live = StartingCallState(caller);
  live.last_counted = {.minutes_on = 7, .time_left = 23};
  live.security_level = 120;
  live.local_display = false;
  live.printer = true;
  live.page_bell = false;
  live.caller_alarm = true;
  return live;
}

// Gives the on-disk name of a fixture. The cast to unsigned char is needed because std::tolower is
// undefined for negative values other than EOF, which a signed char can hold.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A clock field depends on what the format carries. DOOR.SYS has its own logon time, 10:02, so
// logon_minute is 10 * 60 + 2 = 602. DORINFO1.DEF and TRIBBS.SYS take the reading time, 10:05 and
// 605. SFDOORS.DAT mixes the two: second 36120 is 10 h 2 min, shown unpadded as 10:2, yet
// logon_minute is 605. What is written back differs too: USERINFO.DAT takes just the time left,
// DORINFO1.DEF gets its numbers with a leading blank, and CHAIN.TXT and GTUSER.BBS must stay as
// they were although WriteDropFile reports success.
const TextFormatCase kCases[] = {
    {"DoorSys",
     {"DOOR.SYS"},
     "BBS\\DOOR.SYS",
     ReadAs<kDoorSys>,
     {{"drop_file_format", "3"},
      {"carried.com_port_name", "COM2:"},
      {"com_port", "2"},
      {"baud_rate", "19200"},
      {"carried.doorsys_baud_text", "19200"},
      {"node_number", "3"},
      {"carried.port_rate", "38400"},
      {"display_flag", "true"},
      {"printer_flag", "false"},
      {"page_bell_flag", "true"},
      {"caller_alarm_flag", "false"},
      {"user_name", "JOHN DOE"},
      {"carried.city", "SPRINGFIELD, IL"},
      {"security_level", "110"},
      {"times_on", "42"},
      {"last_call_date", "01-15-94"},
      {"time_allowed", "60"},
      {"colour_flag", "true"},
      {"carried.page_length", "24"},
      {"carried.user_record_number", "17"},
      {"uploads", "5"},
      {"downloads", "12"},
      {"carried.daily_download_limit", "2048"},
      {"carried.main_directory", "C:\\PCB\\MAIN"},
      {"error_correction", "1"},
      {"carried.alias", "JD"},
      {"logon_time", "10:02"},
      {"logon_minute", "602"},
      {"carried.download_k", "3200"},
      {"carried.messages_left", "9"},
      {"drop_file_line_end", "\r\n"}},
     {{6, "N"}, {7, "Y"}, {8, "N"}, {9, "Y"}, {15, "120"}, {17, "01-15-94"}, {19, "23"}}},
    {"CallInfo",
     {"CALLINFO.BBS"},
     "BBS\\CALLINFO.BBS",
     ReadAs<kCallInfo>,
     {{"drop_file_format", "4"},
      {"user_name", "JOHN DOE"},
      {"baud_rate", "19200"},
      {"security_level", "110"},
      {"time_allowed", "60"},
      {"colour_flag", "true"},
      {"carried.user_record_number", "17"},
      {"minutes_on", "5"},
      {"logon_time", "10:02"},
      {"logon_minute", "602"},
      {"last_call_date", "01-15-94"},
      {"times_on", "42"},
      {"com_port", "2"},
      {"carried.com_port_name", "COM2"},
      {"carried.port_rate", "38400"},
      {"error_correction", "-1"},
      {"node_number", "3"},
      {"display_flag", "true"},
      {"local_flag", "false"}},
     {{4, "120"}, {5, "23"}, {9, "7"}}},
    {"ChainTxt",
     {"CHAIN.TXT"},
     "BBS\\CHAIN.TXT",
     ReadAs<kChainTxt>,
     {{"drop_file_format", "5"},
      {"carried.user_record_number", "17"},
      {"carried.alias", "JD"},
      {"user_name", "JOHN DOE"},
      {"last_call_date", "01/15/94"},
      {"carried.page_length", "24"},
      {"security_level", "110"},
      {"colour_flag", "true"},
      {"local_flag", "false"},
      {"time_allowed", "60"},
      {"baud_rate", "19200"},
      {"com_port", "2"},
      {"carried.bbs_name", "VISTA BBS"},
      {"carried.logon_second", "36120"},
      {"minutes_on", "7"},
      {"carried.upload_k", "150"},
      {"uploads", "5"},
      {"carried.download_k", "3200"},
      {"downloads", "12"},
      {"display_flag", "true"},
      {"node_number", "1"},
      {"logon_time", ""},
      {"logon_minute", "0"}},
     {}},
    {"DorInfo",
     {"DORINFO1.DEF"},
     "BBS\\DORINFO1.DEF",
     ReadAs<kDorInfo>,
     {{"drop_file_format", "6"},
      {"carried.bbs_name", "VISTA BBS"},
      {"carried.dropfile_sysop_first_name", "SAM"},
      {"carried.dropfile_sysop_last_name", "SYSOP"},
      {"com_port", "2"},
      {"carried.baud_line", "19200 BAUD,N,8,1"},
      {"baud_rate", "19200"},
      {"local_flag", "false"},
      {"first_name", "JOHN"},
      {"carried.last_name", "DOE"},
      {"user_name", "JOHN DOE"},
      {"colour_flag", "true"},
      {"security_level", "110"},
      {"time_allowed", "60"},
      {"node_number", "1"},
      {"carried.port_rate", "19200"},
      {"logon_time", "10:05"},
      {"logon_minute", "605"},
      {"times_on", "1"},
      {"last_call_date", "01-01-80"},
      {"display_flag", "true"}},
     {{11, " 120"}, {12, " 23"}}},
    {"SfDoors",
     {"SFDOORS.DAT"},
     "BBS\\SFDOORS.DAT",
     ReadAs<kSfDoors>,
     {{"drop_file_format", "7"},
      {"carried.user_record_number", "17"},
      {"user_name", "JOHN DOE"},
      {"carried.password", "SECRET"},
      {"first_name", "JOHN"},
      {"baud_rate", "19200"},
      {"com_port", "2"},
      {"time_allowed", "60"},
      {"ansi_flag", "true"},
      {"colour_flag", "true"},
      {"security_level", "110"},
      {"carried.conference_number", "3"},
      {"carried.logon_second", "36120"},
      {"logon_time", "10:2"},
      {"logon_minute", "605"},
      {"last_call_date", "03-01-96"},
      {"times_on", "1"},
      {"error_correction", "1"},
      {"node_number", "3"},
      {"carried.city", "SPRINGFIELD, IL"}},
     {{7, "23"}, {11, "120"}}},
    {"UserInfo",
     {"DOOR.SYS", "USERINFO.DAT"},
     "BBS\\USERINFO.DAT",
     ReadAs<kUserInfo>,  // reads the DOOR.SYS beside it first
     {{"drop_file_format", "8"},
      {"user_name", "JOHN DOE"},
      {"baud_rate", "19200"},
      {"carried.ansi_text", "Y"},
      {"error_correction", "1"},
      {"logon_time", "10:02"},
      {"logon_minute", "602"},
      {"time_allowed", "55"},
      {"carried.alias", "JD"},
      {"carried.last_scan_date", "01/14/94"},
      {"security_level", "110"},
      {"com_port", "2"}},
     {{8, "23"}}},
    {"TriBbs",
     {"TRIBBS.SYS"},
     "BBS\\TRIBBS.SYS",
     ReadAs<kTriBbs>,
     {{"drop_file_format", "10"},
      {"carried.user_record_number", "17"},
      {"user_name", "JOHN DOE"},
      {"first_name", "JOHN"},
      {"security_level", "110"},
      {"carried.expert_mode", "Y"},
      {"ansi_flag", "true"},
      {"colour_flag", "false"},
      {"time_allowed", "60"},
      {"node_number", "3"},
      {"com_port", "2"},
      {"baud_rate", "19200"},
      {"carried.port_rate", "38400"},
      {"error_correction", "-1"},
      {"carried.bbs_name", "VISTA BBS"},
      {"sysop_name", "SAM SYSOP"},
      {"display_flag", "true"},
      {"logon_time", "10:05"},
      {"times_on", "1"},
      {"last_call_date", "01-01-80"}},
     {{4, "120"}, {7, "23"}}},
    {"GtUser",
     {"GTUSER.BBS"},
     "BBS\\GTUSER.BBS",
     ReadAs<kGtUser>,
     {{"drop_file_format", "9"},
      {"security_level", "52"},
      {"first_name", "JOHN"},
      {"carried.last_name", "DOE"},
      {"user_name", "JOHN DOE"},
      {"carried.port_rate", "19200"},
      {"baud_rate", "2400"},
      {"colour_flag", "true"},
      {"last_call_date", "01/15/94"},
      {"time_allowed", "40"},
      {"logon_time", "10:00"},
      {"logon_minute", "600"},
      {"display_flag", "true"},
      {"local_flag", "false"}},
     {}},
};

class TextFormatTest : public ::testing::TestWithParam<TextFormatCase> {};

// Reads through a real file rather than the pure parses, then writes the same record back over it.
// WriteDropFile is passed no path or format of its own, so it has to find both in the record, and
// drop_file_path must be set before the read.
TEST_P(TextFormatTest, ReadsTheFieldsAndWritesBackTheCall) {
  const TextFormatCase& test = GetParam();
  TempDir dir;
  for (const char* fixture : test.fixtures) dir.Write("bbs/" + Lower(fixture), Fixture(fixture));
  CallerRecord caller;
  caller.drop_file_path = test.drop_path;
  test.read(caller, DropFileContext{kReadTime, ""});
  ExpectFields(caller, test.fields);

  ASSERT_TRUE(WriteDropFile(caller, MakeCall(caller), kReadTime));
  // Built from the whole fixture, so a line changed without being listed in written fails just as
  // a listed one left alone does.
  std::vector<std::string> expected = LinesOf(Fixture(test.fixtures.back()));
  for (const auto& [line, text] : test.written) expected[line - 1] = text;
  EXPECT_EQ(dir.Read("bbs/" + Lower(test.fixtures.back())), CrLfText(expected));
  // Has work to do only for USERINFO.DAT, the one row with two fixtures: its DOOR.SYS must keep
  // the old time and security level although the call changed both.
  for (size_t i = 0; i + 1 < test.fixtures.size(); ++i)  // read beside it, never written
    EXPECT_EQ(dir.Read("bbs/" + Lower(test.fixtures[i])), Fixture(test.fixtures[i]));
}

INSTANTIATE_TEST_SUITE_P(EveryTextFormat, TextFormatTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Reader = void (*)(CallerRecord&, const DropFileContext&);

// The location a reader reports a missing drop file at, -1 when it reports none.
int MissingLocation(Reader read, const char* path) {
  CallerRecord caller;
  caller.drop_file_path = path;
  try {
    // An exception other than DropFileMissing leaves this function and fails the test that called
    // it, so it cannot pass for a missing file.
    read(caller, DropFileContext{kReadTime, ""});
  } catch (const DropFileMissing& failure) {
    return failure.location;
  }
  // Matches none of the expected locations, so a reader that accepts the path fails the
  // comparison.
  return -1;
}

// The location identifies the check that failed, not the path: a reader must give the same number
// for both names tried.
TEST(TextDropFileTest, MissingFileReportsTheReadersCheckLocation) {
  struct Missing {
    Reader read;
    int location;
  };
  // USERINFO.DAT's DOOR.SYS is read first, so it is the one found missing.
  const Missing kMissing[] = {
      {ReadAs<kDoorSys>, 30}, {ReadAs<kCallInfo>, 20}, {ReadAs<kChainTxt>, 130},
      {ReadAs<kDorInfo>, 40}, {ReadAs<kSfDoors>, 120}, {ReadAs<kUserInfo>, 30},
      {ReadAs<kGtUser>, 45},  {ReadAs<kTriBbs>, 73},   {ReadAs<kPcboardSys>, 50}};
  TempDir dir;
  // Made in lower case and asked for as DIRECTORY.SYS, so an entry of that name does exist and the
  // reader has to reject it for not being a file.
  std::filesystem::create_directory(dir.path() + "/directory.sys");
  for (const Missing& missing : kMissing) {
    EXPECT_EQ(MissingLocation(missing.read, "NOWHERE.SYS"), missing.location);
    // A directory where the drop file should be is no drop file either.
    EXPECT_EQ(MissingLocation(missing.read, "DIRECTORY.SYS"), missing.location);
  }
}

TEST(TextDropFileTest, MissingUserInfoBesideItsDoorSysReportsItsOwnLocation) {
  TempDir dir;
  dir.Write("door.sys", Fixture("DOOR.SYS"));
  // With door.sys present the first check passes and the reader goes on to USERINFO.DAT, which is
  // absent: 75 here against 30 when both are missing.
  EXPECT_EQ(MissingLocation(ReadAs<kUserInfo>, "USERINFO.DAT"), 75);
}

TEST(TextDropFileTest, WriteBackReplacesTheFileThroughARename) {
  TempDir dir;
  dir.Write("door.sys", Fixture("DOOR.SYS"));
  CallerRecord caller;
  caller.drop_file_path = "DOOR.SYS";
  ReadAs<kDoorSys>(caller, DropFileContext{kReadTime, ""});
  // The BBS's file stays reachable under its old name through a link: a
  // rewrite in place would change it, a rename leaves it as it was.
  ASSERT_EQ(link((dir.path() + "/door.sys").c_str(), (dir.path() + "/kept.sys").c_str()), 0);
  WriteDropFile(caller, MakeCall(caller), kReadTime);
  EXPECT_EQ(dir.Read("kept.sys"), Fixture("DOOR.SYS"));
  // Without this check the test would also pass if nothing had been written, as kept.sys would
  // then match the fixture too.
  EXPECT_NE(dir.Read("door.sys"), Fixture("DOOR.SYS"));
}

// A record no reader has filled names no format, and false is how WriteDropFile reports that. The
// return value is what is checked here.
TEST(TextDropFileTest, WriteDropFileWithoutAFormatWritesNothing) {
  CallerRecord caller;
  EXPECT_FALSE(WriteDropFile(caller, StartingCallState(caller), kReadTime));
}

}  // namespace
}  // namespace vistrels::testing
