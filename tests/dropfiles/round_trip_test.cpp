// A drop file read and written back with nothing changed keeps every carried
// line: text exactly as read, numbers as their decimal value.
#include <gtest/gtest.h>

#include "dropfile_test_support.h"
#include "dropfiles/drop_file_formats.h"

namespace vistrels::testing {
namespace {

using LineChanges = std::vector<std::pair<size_t, std::string>>;

struct RoundTripCase {
  const char* name;
  const char* fixture;
  size_t keep_lines;          // the file the BBS wrote: the fixture's first lines
  LineChanges input_changes;  // lines that differ from the fixture in that file
  std::string (*round_trip)(std::string_view bytes);
  std::vector<std::string> written;  // empty: the file comes back as it went in
};

// A call of no minutes: the time left is what the door started with.
template <void (*Parse)(std::string_view, CallerRecord&, const LocalTime&),
          std::string (*Serialise)(const CallerRecord&)>
std::string TimedRoundTrip(std::string_view bytes) {
  CallerRecord caller;
  caller.drop_file_path = "DORINFO1.DEF";
  Parse(bytes, caller, kReadTime);
  caller.time_left = caller.time_allowed;
  return Serialise(caller);
}

template <void (*Parse)(std::string_view, CallerRecord&),
          std::string (*Serialise)(const CallerRecord&)>
std::string RoundTrip(std::string_view bytes) {
  CallerRecord caller;
  Parse(bytes, caller);
  caller.time_left = caller.time_allowed;
  return Serialise(caller);
}

constexpr auto kDoorSysTrip = TimedRoundTrip<ParseAs<kDoorSys>, SerialiseAs>;

std::vector<std::string> FixtureLines(const char* fixture, size_t keep,
                                      const LineChanges& changes) {
  std::vector<std::string> lines = LinesOf(Fixture(fixture));
  for (const auto& [line, text] : changes) lines.at(line - 1) = text;
  lines.resize(keep);
  return lines;
}

// Line 17 comes back in the MM-DD-YY form.
std::vector<std::string> DoorSysWritten(size_t keep, const LineChanges& more = {}) {
  LineChanges changes = {{17, "01-15-94"}};
  changes.insert(changes.end(), more.begin(), more.end());
  return FixtureLines("DOOR.SYS", keep, changes);
}

const RoundTripCase kCases[] = {
    {"DoorSys52Lines", "DOOR.SYS", 52, {}, kDoorSysTrip, DoorSysWritten(52)},
    {"DoorSys33Lines", "DOOR.SYS", 33, {}, kDoorSysTrip, DoorSysWritten(33)},
    {"DoorSys32Lines", "DOOR.SYS", 32, {}, kDoorSysTrip, DoorSysWritten(32)},
    {"DoorSysEmptyLine33EndsAt32", "DOOR.SYS", 52, {{33, ""}}, kDoorSysTrip, DoorSysWritten(32)},
    {"DoorSysEmptyLine34EndsAt33", "DOOR.SYS", 52, {{34, ""}}, kDoorSysTrip, DoorSysWritten(33)},
    {"DoorSysNumbersAsTheirValue",
     "DOOR.SYS",
     52,
     {{16, "0042"}, {28, "40000000000"}},
     kDoorSysTrip,
     DoorSysWritten(52, {{28, "40000000000"}})},  // a clamped value goes back as read
    // The fixture's sysop switches the other way round (Y/N flags both ways).
    {"DoorSysFlagsEachWay",
     "DOOR.SYS",
     52,
     {{6, "N"}, {7, "Y"}, {8, "N"}, {9, "Y"}},
     kDoorSysTrip,
     DoorSysWritten(52, {{6, "N"}, {7, "Y"}, {8, "N"}, {9, "Y"}})},
    {"CallInfo", "CALLINFO.BBS", 36, {}, RoundTrip<ParseUntimed<kCallInfo>, SerialiseAs>, {}},
    {"CallInfo30LinesComesBackWhole",
     "CALLINFO.BBS",
     30,
     {},
     RoundTrip<ParseUntimed<kCallInfo>, SerialiseAs>,
     [] {
       std::vector<std::string> lines = FixtureLines("CALLINFO.BBS", 30, {});
       for (const char* line : {"", "", "", "", "1", ""}) lines.push_back(line);
       return lines;
     }()},
    // A value reading had to clamp, which the door never changes, goes back as read.
    {"CallInfoUnlimitedDownloadLimit",
     "CALLINFO.BBS",
     36,
     {{14, "4294967295"}},
     RoundTrip<ParseUntimed<kCallInfo>, SerialiseAs>,
     {}},
    {"CallInfoBareComPortNumber",
     "CALLINFO.BBS",
     36,
     {{29, "1"}},
     RoundTrip<ParseUntimed<kCallInfo>, SerialiseAs>,
     {}},
    {"SfDoorsUnlimitedLine25",
     "SFDOORS.DAT",
     33,
     {{25, "4294967295"}},
     TimedRoundTrip<ParseAs<kSfDoors>, SerialiseAs>,
     {}},
    {"DorInfo", "DORINFO1.DEF", 13, {}, TimedRoundTrip<ParseAs<kDorInfo>, SerialiseAs>, {}},
    {"DorInfo12Lines", "DORINFO1.DEF", 12, {}, TimedRoundTrip<ParseAs<kDorInfo>, SerialiseAs>, {}},
    {"SfDoors", "SFDOORS.DAT", 33, {}, TimedRoundTrip<ParseAs<kSfDoors>, SerialiseAs>, {}},
    {"SfDoors32Lines", "SFDOORS.DAT", 32, {}, TimedRoundTrip<ParseAs<kSfDoors>, SerialiseAs>, {}},
    {"UserInfo", "USERINFO.DAT", 19, {}, RoundTrip<ParseUntimed<kUserInfo>, SerialiseAs>, {}},
    {"TriBbs", "TRIBBS.SYS", 18, {}, TimedRoundTrip<ParseAs<kTriBbs>, SerialiseAs>, {}},
    {"TriBbsAnsiOff",
     "TRIBBS.SYS",
     18,
     {{6, "N"}},
     TimedRoundTrip<ParseAs<kTriBbs>, SerialiseAs>,
     {}},
    {"TriBbsKeepsBlanks",
     "TRIBBS.SYS",
     18,
     {{3, " SECRET  "}, {17, "  VISTA BBS"}},
     TimedRoundTrip<ParseAs<kTriBbs>, SerialiseAs>,
     {}},
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, KeepsEveryCarriedLine) {
  const RoundTripCase& test = GetParam();
  std::vector<std::string> input = FixtureLines(test.fixture, test.keep_lines, test.input_changes);
  std::vector<std::string> expected = test.written.empty() ? input : test.written;
  EXPECT_EQ(LinesOf(test.round_trip(CrLfText(input))), expected);
}

INSTANTIATE_TEST_SUITE_P(TextFormats, RoundTripTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineEndTest, WrittenBackWithTheLineEndsTheFileHad) {
  struct Case {
    std::string line_end_read, line_end_written;
  };
  for (const Case& test : {Case{"\r\n", "\r\n"}, Case{"\n", "\n"}}) {
    std::string bytes;
    for (const std::string& line : LinesOf(Fixture("TRIBBS.SYS")))
      bytes += line + test.line_end_read;
    CallerRecord caller;
    ParseAs<kTriBbs>(bytes, caller, kReadTime);
    caller.time_left = caller.time_allowed;
    EXPECT_EQ(SerialiseAs(caller), bytes);
    EXPECT_EQ(caller.drop_file_line_end, test.line_end_written);
  }
}

// A BBS that adds lines to TRIBBS.SYS (an alias on line 19) gets them back.
TEST(TriBbsTest, LinesPastTheTableComeBackAsRead) {
  std::vector<std::string> lines = LinesOf(Fixture("TRIBBS.SYS"));
  ASSERT_EQ(lines.size(), 18u);
  lines.push_back("  JOHNNY ");
  lines.push_back("");
  lines.push_back("LAST");
  CallerRecord caller;
  ParseAs<kTriBbs>(CrLfText(lines), caller, kReadTime);
  caller.time_left = caller.time_allowed;
  EXPECT_EQ(SerialiseAs(caller), CrLfText(lines));
}

TEST(LineEndTest, FileWithoutALineEndIsWrittenWithCrLf) {
  CallerRecord caller;
  ParseUntimed<kUserInfo>("JOHN DOE", caller);
  EXPECT_EQ(caller.user_name, "JOHN DOE");
  EXPECT_EQ(LinesOf(SerialiseAs(caller)).size(), 19u);
  EXPECT_EQ(SerialiseAs(caller).substr(0, 10), "JOHN DOE\r\n");
}

}  // namespace
}  // namespace vistrels::testing
