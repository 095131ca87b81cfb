// The lines a text writer derives rather than copies: the port name of a
// local call, "0" for a local speed, the speed codes, the sign position, and
// the Y/N or TRUE/FALSE lines that test the exact flag value the format's
// own reader stores (1 for some formats, -1 for others).
#include <gtest/gtest.h>

#include "dropfile_test_support.h"
#include "dropfiles/drop_file_formats.h"

namespace vistrels::testing {
namespace {

using LineChanges = std::vector<std::pair<size_t, std::string>>;

// Each row of the table takes a sample drop file, swaps some of its lines, parses it into a
// CallerRecord, lets a function alter that record and serialises it again. The test then compares
// just the lines the row lists, so a row stays valid when unrelated lines of the format change.
// WriterOf picks the parser and serialiser from the fixture's name, which lets one test body serve
// six formats. Line numbers in both change lists count from 1.
struct WriterRuleCase {
  const char* name;
  const char* fixture;
  LineChanges input_changes;
  void (*change_call)(CallerRecord&);
  LineChanges written;  // the lines to check in what the writer gives
};

// Parser and serialiser are template arguments, so each instantiation is an ordinary function that
// fits RoundTrip whatever the parser's own signature is.
template <void (*Parse)(std::string_view, CallerRecord&, const LocalTime&),
          std::string (*Serialise)(const CallerRecord&)>
std::string Timed(std::string_view bytes, void (*change_call)(CallerRecord&)) {
  CallerRecord caller;
  // Set before the parse, so a reader that looks at the path finds a DORINFO name. The other timed
  // formats are given the same one.
  caller.drop_file_path = "DORINFO1.DEF";
  Parse(bytes, caller, kReadTime);
  // Runs after the parse, so its values replace what the reader stored and reach the writer
  // unfiltered.
  change_call(caller);
  return Serialise(caller);
}

template <void (*Parse)(std::string_view, CallerRecord&),
          std::string (*Serialise)(const CallerRecord&)>
std::string Untimed(std::string_view bytes, void (*change_call)(CallerRecord&)) {
  CallerRecord caller;
  Parse(bytes, caller);
  change_call(caller);
  return Serialise(caller);
}

using RoundTrip = std::string (*)(std::string_view, void (*)(CallerRecord&));

// The last return takes any name not tested above it, so a fixture of another format needs its own
// line here or it would be parsed as TRIBBS.SYS.
RoundTrip WriterOf(const std::string& fixture) {
  if (fixture == "DOOR.SYS") return Timed<ParseAs<kDoorSys>, SerialiseAs>;
  if (fixture == "CALLINFO.BBS") return Untimed<ParseUntimed<kCallInfo>, SerialiseAs>;
  if (fixture == "DORINFO1.DEF") return Timed<ParseAs<kDorInfo>, SerialiseAs>;
  if (fixture == "SFDOORS.DAT") return Timed<ParseAs<kSfDoors>, SerialiseAs>;
  if (fixture == "USERINFO.DAT") return Untimed<ParseUntimed<kUserInfo>, SerialiseAs>;
  return Timed<ParseAs<kTriBbs>, SerialiseAs>;
}

// Two rows show how halves round: 7.5 is written as 8 and 2.5 as 2, the even neighbour in both
// cases.
const WriterRuleCase kCases[] = {
    {"DorInfoLocalCallIsCom0",
     "DORINFO1.DEF",
     {},
     [](CallerRecord& c) { c.local_flag = true; },
     {{4, "COM0"}, {5, "19200 BAUD,N,8,1"}}},
    {"DorInfoSignPositions",
     "DORINFO1.DEF",
     {},
     [](CallerRecord& c) {
       // A negative number fills the sign position itself, giving "-5", while zero leaves a blank
       // there and comes out as " 0".
       c.security_level = -5;
       c.time_left = 0;
     },
     {{4, "COM2"}, {11, "-5"}, {12, " 0"}}},
    {"SfDoorsLocalSpeedIsZero",
     "SFDOORS.DAT",
     {{5, "0"}},
     [](CallerRecord&) {},
     {{5, "0"}, {21, "TRUE"}}},
    {"SfDoorsErrorCorrectionTestsForOne",
     "SFDOORS.DAT",
     {},
     [](CallerRecord& c) { c.error_correction = -1; },
     {{5, "19200"}, {21, "FALSE"}}},
    {"TriBbsZeroSpeedsComeBackAsZero",
     "TRIBBS.SYS",
     {{13, "0"}, {14, "0"}},
     [](CallerRecord&) {},
     {{13, "0"}, {14, "0"}, {6, "Y"}, {16, "Y"}}},
    {"TriBbsFlagsTestForMinusOne",
     "TRIBBS.SYS",
     {},
     [](CallerRecord& c) {
       // An error_correction of 1 must give N here, although it counts as yes in DOOR.SYS.
       c.ansi_flag = false;
       c.error_correction = 1;
     },
     {{6, "N"}, {16, "N"}}},
    {"DoorSysFlagsTestTheirOwnValues",
     "DOOR.SYS",
     {},
     [](CallerRecord& c) {
       c.display_flag = false;
       c.printer_flag = true;
       c.error_correction = -1;
     },
     {{6, "N"}, {7, "Y"}, {38, "N"}}},
    {"DoorSysErrorCorrectionOne", "DOOR.SYS", {{38, "Y"}}, [](CallerRecord&) {}, {{38, "Y"}}},
    {"UserInfoErrorCorrectionTestsForOne",
     "USERINFO.DAT",
     {},
     [](CallerRecord& c) { c.error_correction = -1; },
     {{5, "N"}}},
    {"CallInfoSpeedCode300", "CALLINFO.BBS", {{2, "1"}}, [](CallerRecord&) {}, {{2, "1"}}},
    {"CallInfoSpeedCodeLocal", "CALLINFO.BBS", {{28, "LOCAL"}}, [](CallerRecord&) {}, {{2, "5"}}},
    {"CallInfoUnknownSpeedWrittenRaw",
     "CALLINFO.BBS",
     {{2, "14400"}},
     [](CallerRecord&) {},
     {{2, "14400"}}},
    // Lines kept in no field: text as read, numbers as the number they hold
    // in their width, a number too wide for it as read.
    {"SfDoorsLinesKeptAsRead",
     "SFDOORS.DAT",
     {{8, "1200 BAUD"}, {9, "C:\\SF\\DOORS\\"}, {16, "4294967295"}, {25, " 7.5"}},
     [](CallerRecord&) {},
     {{8, "1200"}, {9, "C:\\SF\\DOORS\\"}, {16, "4294967295"}, {25, "8"}}},
    {"UserInfoLineWidths",
     "USERINFO.DAT",
     {{10, "2.5"}, {13, "40000X"}, {17, "40000X"}, {12, "ANY TEXT"}},
     [](CallerRecord&) {},
     {{10, "2"}, {13, "40000X"}, {17, "40000"}, {12, "ANY TEXT"}}},
};

class WriterRuleTest : public ::testing::TestWithParam<WriterRuleCase> {};

TEST_P(WriterRuleTest, WritesTheDerivedLines) {
  const WriterRuleCase& test = GetParam();
  std::vector<std::string> lines = LinesOf(Fixture(test.fixture));
  for (const auto& [line, text] : test.input_changes) lines.at(line - 1) = text;
  std::vector<std::string> written =
      LinesOf(WriterOf(test.fixture)(CrLfText(lines), test.change_call));
  for (const auto& [line, text] : test.written) {
    // Must stop the test, not just record a failure, because the next line indexes with this
    // number.
    ASSERT_LE(line, written.size());
    EXPECT_EQ(written[line - 1], text) << "line " << line;
  }
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(TextWriters, WriterRuleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vistrels::testing
