// Start-up failures: besides their screens, each tells the sysop one line on
// standard error, logs an error and gives the exit status of its kind.
#include <gtest/gtest.h>

#include <filesystem>

#include "door/door_files.h"
#include "door/door_init.h"
#include "support/harness.h"

namespace vistrels::testing {
namespace {

// One start-up failure: what the test sets up (tail, config, drop_setting) and what must come out
// of it (told, status, logged). An empty config or drop_setting means that piece is left out of
// the set-up, not written empty.
struct FailureCase {
  // Becomes the end of the test's name through the lambda at the bottom, so it must be unique in
  // the table and hold just letters, digits and underscores.
  std::string name;
  std::string tail;
  std::string config;  // DOOR.CFG's bytes; empty: no DOOR.CFG
  std::string drop_setting;
  std::string told;  // "@" stands for the test directory
  ExitStatus status;
  std::string logged;  // the start of the log line
};

// Puts the current directory in place of each "@". The search goes on after the inserted path, so
// a directory that itself holds an "@" is not expanded again: with "/tmp/a@b" put in at 0, the
// next search starts at 8. Starting over from 0 would never end there.
std::string InDirectory(std::string text) {
  std::string here = std::filesystem::current_path().string();
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + here.size()))
    text.replace(at, 1, here);
  return text;
}

// Stands in for the call's body. A start-up failure must end before it runs; if it does run, the
// failure is recorded and kQuit still lets RunCall finish.
CallEnd NotReached() {
  ADD_FAILURE() << "the call started";
  return {EndReason::kQuit};
}

class StartupFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailureTest, TellsTheSysopLogsAndExitsWithItsStatus) {
  const FailureCase& c = GetParam();
  DoorFixture f;
  // Makes the directory node1 without a drop file in it. That separates error 53 (directory there,
  // file missing) from error 76 for NODE2, which does not exist. It is also why NODE1 in the
  // configuration is told as node1, the spelling on disk, while NODE2 keeps its own.
  f.dir.Write("node1/NOTES.TXT", "");
  if (!c.config.empty()) f.dir.Write("DOOR.CFG", c.config);
  if (!c.drop_setting.empty()) f.environment.variables["VISTRELS_DROP_FILE"] = c.drop_setting;
  f.UseCommandLine(c.tail);
  EXPECT_EQ(f.RunCall(NotReached), c.status);
  // An ASSERT, because told[0] below may not be read when nothing was told.
  ASSERT_EQ(f.told.size(), 1u);
  EXPECT_EQ(f.told[0], InDirectory(c.told));
  // rfind from position 0 matches at the start only, so the log may go on after the given text.
  // The whole log is printed on a mismatch.
  EXPECT_EQ(f.dir.Read("TREVANE.ERR").rfind(c.logged, 0), 0u) << f.dir.Read("TREVANE.ERR");
  EXPECT_FALSE(f.line.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartupFailureTest,
    ::testing::Values(
        FailureCase{"NoConfigurationNamed", "", "", "",
                    "vistrels: no door configuration file named on the command line "
                    "(vistrels --help)",
                    kExitConfiguration, "Trevane: ERROR #  64  in Line 0 "},
        FailureCase{"ConfigurationMissing", "door.cfg /FD", "", "",
                    "vistrels: door configuration @/door.cfg: File not found (error 53)",
                    kExitConfiguration, "Trevane: ERROR #  53 "},
        FailureCase{"ConfigurationDirectoryMissing", "cfg/door.cfg /FD", "", "",
                    "vistrels: door configuration @/cfg/door.cfg: Path not found (error 76)",
                    kExitConfiguration, "Trevane: ERROR #  76 "},
        FailureCase{"ConfigurationShort", "DOOR.CFG /FD", "DOOR.SYS\r\nBBS\r\n", "",
                    "vistrels: DOOR.CFG line 3: Input Past End (error 62)", kExitConfiguration,
                    "Trevane: ERROR #  62 "},
        FailureCase{"UnknownDropFileKind", "DOOR.CFG /FD", ConfigFile("NODE1\\EXITINFO.BBS"), "",
                    "vistrels: DOOR.CFG line 1: no drop file of a known kind: @/node1/EXITINFO.BBS",
                    kExitConfiguration, "Trevane: ERROR #  64 "},
        FailureCase{"DropFileMissing", "DOOR.CFG /FD", ConfigFile("NODE1\\DOOR.SYS"), "",
                    "vistrels: DOOR.CFG line 1: drop file @/node1/DOOR.SYS: File not found "
                    "(error 53)",
                    kExitDropFile, "Trevane: ERROR #  53 "},
        FailureCase{"DropFileDirectoryMissing", "DOOR.CFG /FD", ConfigFile("NODE2\\DOOR.SYS"), "",
                    "vistrels: DOOR.CFG line 1: drop file @/NODE2/DOOR.SYS: Path not found "
                    "(error 76)",
                    kExitDropFile, "Trevane: ERROR #  76 "},
        FailureCase{"DropFilePathTokenUnset", "DOOR.CFG /FD",
                    ConfigFile("NODE%SBBSNNUM%\\DOOR.SYS"), "",
                    "vistrels: DOOR.CFG line 1: drop file @/NODE%SBBSNNUM%/DOOR.SYS (not set: "
                    "SBBSNNUM): Path not found (error 76)",
                    kExitDropFile, "Trevane: ERROR #  76 "},
        FailureCase{"DropFileSettingMissing", "DOOR.CFG /FD", ConfigFile("DOOR.SYS"),
                    "node1/door.sys",
                    "vistrels: --drop-file (VISTRELS_DROP_FILE): drop file @/node1/door.sys: "
                    "File not found (error 53)",
                    kExitDropFile, "Trevane: ERROR #  53 "}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(StartupFailure, FossilModeWithoutTheCallersLineTellsTheSysop) {
  DoorFixture f;
  PrepareDoorSysCall(f);
  // The one change from the prepared call, which starts normally in the test below, so the failure
  // comes from the line alone.
  f.line.fossil_answers = false;
  EXPECT_EQ(f.RunCall(NotReached), kExitLine);
  ASSERT_EQ(f.told.size(), 1u);
  EXPECT_EQ(f.told[0], "vistrels: /FD: the caller's line (standard input and output) is not open");
}

// The counterpart of the failures: a good start leaves no message and does not even create the log
// file.
TEST(StartupFailure, ACallThatStartsTellsNothingAndKeepsStatusZero) {
  DoorFixture f;
  PrepareDoorSysCall(f);
  DoorInit(f.door);
  EXPECT_TRUE(f.told.empty());
  EXPECT_EQ(f.door.report.exit_status, kExitCallRan);
  EXPECT_FALSE(f.dir.Exists("TREVANE.ERR"));
}

}  // namespace
}  // namespace vistrels::testing
