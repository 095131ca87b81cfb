/*
 * Runs DoorInit against configuration files, drop files, environment variables and a command line
 * laid into a DoorFixture, then checks the settings, line state, screen rows and error log it
 * leaves. Order matters within a test: the environment is filled before UseCommandLine or
 * PrepareDoorSysCall, because the settings are taken there, and DoorInit comes last. Where a start
 * must end the call, RunToEnd wraps it and returns true if it did. The later tests drive
 * DetectAnsi by itself on a ready-made call, with the terminal's replies queued at set delays and
 * the waits measured on the fixture's clock.
 */
#include "door/door_init.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "door/door_files.h"
#include "support/harness.h"

namespace vistrels::testing {
namespace {

// The old tail's words; "@" stands for the test's directory, and the
// configuration file is written where the first word names it.
struct TailCase {
  std::string tail;
  std::string irq_variable;
  bool local;
  bool fossil;
  int irq;
};

class CommandTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTest, SetsCallKindFossilAndIrq) {
  const TailCase& c = GetParam();
  DoorFixture f;
  std::string tail = c.tail;
  // Just the tail handed to the door gets the real directory. The name used for writing comes from
  // the raw c.tail below and still starts with "@".
  if (tail[0] == '@') tail.replace(0, 1, f.dir.path());
  std::string config;
  // Extraction skips leading blanks and stops at the next one, so "   door.cfg LOCAL" gives
  // "door.cfg".
  std::istringstream(c.tail) >> config;
  // Drops "@/" because dir.Write takes a name inside the test's directory: "@/srv/fdoors/door.cfg"
  // becomes "srv/fdoors/door.cfg".
  if (config[0] == '@') config.erase(0, 2);
  // The file is stored under a slash path while the tail keeps its backslash, so DoorInit has to
  // translate "localbbs\door.cfg" itself to find it.
  std::replace(config.begin(), config.end(), '\\', '/');
  // A tail that is just LOCAL names no configuration file, and none is made for it.
  if (config != "LOCAL") f.dir.Write(config, ConfigFile("DOOR.SYS"));
  f.dir.Write("DOOR.SYS", JoinCrLf(SampleDoorSysLines()));
  if (!c.irq_variable.empty()) f.environment.variables["IRQ"] = c.irq_variable;
  f.UseCommandLine(tail);
  DoorInit(f.door);
  EXPECT_EQ(f.door.caller.local_flag, c.local) << c.tail;
  EXPECT_EQ(f.door.config.fossil, c.fossil) << c.tail;
  EXPECT_EQ(f.door.config.irq, c.irq) << c.tail;
  // A local call must leave the line closed, whatever the drop file beside it says.
  EXPECT_EQ(f.line.IsOpen(), !c.local) << c.tail;
  EXPECT_EQ(f.door.caller.user_name, c.local ? "SysOp" : "JOHN SMITH") << c.tail;
}

// Several paths hold an option's letters without being that option: "/srv/fdoors" must not switch
// the fossil on, and "/usr/local" must not make the call local. With both /FD and /5 the fossil
// wins and the IRQ stays 0. The IRQ variable counts only where the tail names it: "* %IRQ%" gives
// 7, a bare "*" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Tails, CommandTailTest,
    ::testing::Values(TailCase{"localbbs\\door.cfg", "", false, false, 0},
                      TailCase{"@/usr/local/games/vistrels/door.cfg /FD", "", false, true, 0},
                      TailCase{"@/srv/fdoors/door.cfg", "", false, false, 0},
                      TailCase{"@/srv/fdoors/door.cfg /10", "", false, false, 10},
                      TailCase{"DOOR.CFG /FD /5", "", false, true, 0},
                      TailCase{"DOOR.CFG /fd", "", false, true, 0},
                      TailCase{"DOOR.CFG /10", "", false, false, 10},
                      TailCase{"DOOR.CFG * %IRQ%", "7", false, false, 7},
                      TailCase{"DOOR.CFG *", "7", false, false, 0},
                      TailCase{"   door.cfg LOCAL", "", true, false, 0},
                      TailCase{"@/usr/local/door.cfg local", "", true, false, 0},
                      TailCase{"LOCAL", "", true, false, 0}));

TEST(DoorInit, EmptyTailShowsNoConfigurationScreen) {
  DoorFixture f;
  EXPECT_TRUE(f.RunToEnd([&] { DoorInit(f.door); }));
  EXPECT_NE(f.Row(20).find("No Configuration file has been specified!"), std::string::npos);
  EXPECT_EQ(f.screen.At(8, 20).ch == '#' || f.screen.At(9, 20).ch == '#', true);
  // The delay is the sum of the pauses on the fixture's clock: the screen stays up for three
  // seconds before the call ends.
  EXPECT_DOUBLE_EQ(f.clock.total_delay, 3);
}

TEST(DoorInit, TokensAreReplacedAndAnUnsetOneIsEmpty) {
  DoorFixture f;
  f.environment.variables["PCBDRIVE"] = "C:";
  // With PCBDRIVE set and PCBDIR unset this expands to "C:" + "" + "DOOR.SYS".
  f.dir.Write("DOOR.CFG", ConfigFile("%PCBDRIVE%%PCBDIR%DOOR.SYS"));
  f.dir.Write("DOOR.SYS", JoinCrLf(SampleDoorSysLines()));
  f.UseCommandLine("DOOR.CFG");
  DoorInit(f.door);
  EXPECT_EQ(f.door.caller.drop_file_path, "C:DOOR.SYS");
  EXPECT_EQ(f.door.caller.user_name, "JOHN SMITH") << "C: is dropped, the file found here";
}

TEST(DoorInit, UnknownDropFileNameShowsConfigurationError) {
  DoorFixture f;
  f.dir.Write("DOOR.CFG", ConfigFile("C:\\BBS\\EXITINFO.BBS"));
  f.UseCommandLine("DOOR.CFG");
  EXPECT_TRUE(f.RunToEnd([&] { DoorInit(f.door); }));
  // The message is searched for instead of being tied to a row. The search stops at row 21, which
  // keeps the last row read below, first + 3, at 24 or less; if the text is not found, the
  // comparisons fail.
  int first = 1;
  while (first < 21 && f.Row(first).find("Configuration error!") != 0) ++first;
  // Every format the door reads, DOOR32.SYS last.
  const char* kScreen[] = {
      "Configuration error!  You must specify the path to one of the following:",
      "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,",
      "DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, TRIBBS.SYS, or DOOR32.SYS.",
  };
  for (int i = 0; i < 3; ++i) {
    std::string row = f.Row(first + i);
    // Rows come padded with blanks, so the tail is trimmed. For a blank row find_last_not_of gives
    // npos, and npos + 1 wraps to 0, leaving an empty string.
    EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), kScreen[i]) << "row " << first + i;
  }
  EXPECT_EQ(f.Row(first + 3).find_first_not_of(' '), std::string::npos);
}

TEST(DoorInit, MissingDropFileReportsError53AtTheReadersLocation) {
  DoorFixture f;
  // The named file is not written, so reading it has to fail. The 40 in the log belongs to this
  // format; the DOOR.SYS test below gets 30 for the same error.
  f.dir.Write("DOOR.CFG", ConfigFile("DORINFO2.DEF"));
  f.UseCommandLine("DOOR.CFG");
  EXPECT_TRUE(f.RunToEnd([&] { DoorInit(f.door); }));
  std::string log = f.dir.Read("TREVANE.ERR");
  EXPECT_EQ(log.find("Trevane: ERROR #  53  in Line 40  ON 03-01-1996 AT "), 0u) << log;
}

TEST(DoorInit, ADropFilePathThatIsADirectoryIsAMissingDropFile) {
  DoorFixture f;
  f.dir.Write("DOOR.CFG", ConfigFile("NODE1\\DOOR.SYS"));
  // On Linux a directory can be opened for reading and fails only when it is read, so a successful
  // open does not prove there is a drop file. The outcome must be error 53, as for a missing one.
  std::filesystem::create_directories(f.dir.path() + "/NODE1/DOOR.SYS");
  f.UseCommandLine("DOOR.CFG");
  EXPECT_TRUE(f.RunToEnd([&] { DoorInit(f.door); }));
  std::string log = f.dir.Read("TREVANE.ERR");
  EXPECT_EQ(log.find("Trevane: ERROR #  53  in Line 30  ON 03-01-1996 AT "), 0u) << log;
}

TEST(DoorInit, UserInfoReadsTheDoorSysBesideItFirst) {
  DoorFixture f;
  f.dir.Write("BBS/DOOR.SYS", JoinCrLf(SampleDoorSysLines()));
  std::string userinfo;
  for (int line = 1; line <= 19; ++line)
    userinfo += (line == 1 ? "MARY JONES" : line == 8 ? "45" : "") + std::string("\r\n");
  f.dir.Write("BBS/USERINFO.DAT", userinfo);
  f.dir.Write("DOOR.CFG", ConfigFile("BBS\\USERINFO.DAT"));
  f.UseCommandLine("DOOR.CFG");
  DoorInit(f.door);
  EXPECT_EQ(f.door.caller.drop_file_format, kUserInfo);
  EXPECT_EQ(f.door.caller.user_name, "MARY JONES");
  EXPECT_EQ(f.door.live.security_level, 50) << "kept from DOOR.SYS";
  EXPECT_EQ(f.door.caller.drop_file_path, "BBS\\USERINFO.DAT");
}

TEST(DoorInit, GtUserTakesComPortAndNodeFromConfigurationLines) {
  struct Case {
    std::vector<std::string> extra;
    int com_port, node;
    size_t game_lines_left;
  } cases[] = {{{}, 1, 1, 0},
               {{"0"}, 1, 1, 0},
               {{"COM2", "3", "x", "Y"}, 0, 3, 2},
               {{"2", "12", "x", "Y"}, 2, 12, 2}};
  for (const Case& c : cases) {
    DoorFixture f;
    f.dir.Write("DOOR.CFG", ConfigFile("GTUSER.BBS", c.extra));
    f.dir.Write("GTUSER.BBS", "A JOHN SMITH 1 2400 ANSI 01/02/94 60 45 10:00\r\n");
    f.UseCommandLine("DOOR.CFG");
    DoorInit(f.door);
    int expected_port = c.com_port == 0 ? 1 : c.com_port;  // "COM2" reads as 0, then 1
    EXPECT_EQ(f.door.caller.com_port, expected_port);
    EXPECT_EQ(f.door.caller.node_number, c.node);
    EXPECT_EQ(f.door.config.remaining_lines->size(), c.game_lines_left);
  }
}

TEST(DoorInit, NodeSettingNumbersAGtUserCallOnlyWithoutConfigurationLine6) {
  for (auto [extra, node] : {std::pair<std::vector<std::string>, int>{{"2"}, 7}, {{"2", "3"}, 3}}) {
    DoorFixture f;
    f.dir.Write("DOOR.CFG", ConfigFile("GTUSER.BBS", extra));
    f.dir.Write("GTUSER.BBS", "A JOHN SMITH 1 2400 ANSI 01/02/94 60 45 10:00\r\n");
    f.environment.variables["VISTRELS_NODE"] = "7";
    f.UseCommandLine("DOOR.CFG");
    DoorInit(f.door);
    EXPECT_EQ(f.door.caller.node_number, node) << extra.size() << " configuration lines";
  }
}

TEST(DoorInit, BaudRateLocalMakesTheCallLocalWithoutTheOption) {
  DoorFixture f;
  std::vector<std::string> lines = SampleDoorSysLines();
  lines[2] = "LOCAL";
  PrepareDoorSysCall(f, "", lines);
  DoorInit(f.door);
  EXPECT_TRUE(f.door.caller.local_flag);
  EXPECT_FALSE(f.line.IsOpen());
}

TEST(DoorInit, FossilWithoutDriverEndsTheCall) {
  DoorFixture f;
  PrepareDoorSysCall(f);
  // Must be set before DoorInit, which opens the line; PrepareDoorSysCall has already put /FD on
  // the command line, so a driver is asked for.
  f.line.fossil_answers = false;
  EXPECT_TRUE(f.RunToEnd([&] { DoorInit(f.door); }));
  EXPECT_NE(f.Row(10).find("Fossil driver not initialized!"), std::string::npos);
}

TEST(DoorInit, LineSettingsComeFromTheEnvironment) {
  DoorFixture f;
  f.environment.variables["VISTRELS_TELNET"] = "off";
  f.environment.variables["VISTRELS_CHARSET"] = "UTF8";
  PrepareDoorSysCall(f);
  DoorInit(f.door);
  EXPECT_FALSE(f.line.last_settings.telnet);
  EXPECT_EQ(f.line.charset, CallerCharset::kUtf8);
}

TEST(DoorInit, TelnetOnAndCp437WithoutSettings) {
  DoorFixture f;
  f.environment.variables["VISTRELS_CHARSET"] = "auto";  // CP437 until the terminal tells
  PrepareDoorSysCall(f);
  DoorInit(f.door);
  EXPECT_TRUE(f.line.last_settings.telnet);
  EXPECT_EQ(f.line.charset, CallerCharset::kCp437);
}

TEST(DoorInit, ConfigurationEndsAtADosEndOfFileMark) {
  struct Case {
    std::string after_line_4;
    size_t game_lines;
  } cases[] = {{"\x1a", 0}, {"Vistrels\r\nY\r\n\x1a", 2}, {"\x1aVistrels\r\nY\r\n", 0}};
  for (const Case& c : cases) {
    DoorFixture f;
    f.dir.Write("DOOR.CFG", ConfigFile("DOOR.SYS") + c.after_line_4);
    f.dir.Write("DOOR.SYS", JoinCrLf(SampleDoorSysLines()));
    f.UseCommandLine("DOOR.CFG /FD");
    DoorInit(f.door);
    EXPECT_EQ(f.door.config.remaining_lines->size(), c.game_lines);
  }
}

TEST(DoorInit, DropFileSettingTakesThePlaceOfLine1AndKeepsItsCase) {
  DoorFixture f;
  std::vector<std::string> lines = SampleDoorSysLines();
  // A name found in no other drop file here, so reading it back proves which file was opened.
  lines[10] = "NODE TWO CALLER";
  f.dir.Write("Node 2/door.sys", JoinCrLf(lines));
  f.dir.Write("DOOR.CFG", ConfigFile("C:\\NOWHERE\\DOOR.SYS"));
  // The mixed case and the blank must survive: on a case-sensitive file system an upper-cased
  // "NODE 2/DOOR.SYS" would be another file.
  f.environment.variables["VISTRELS_DROP_FILE"] = "Node 2/door.sys";
  f.UseCommandLine("DOOR.CFG /FD");
  DoorInit(f.door);
  EXPECT_EQ(f.door.caller.user_name, "NODE TWO CALLER");
  EXPECT_EQ(f.door.caller.drop_file_path, "Node 2/door.sys");
  EXPECT_EQ(f.door.caller.drop_file_format, kDoorSys);
}

TEST(DoorInit, NodeSettingFillsTheNodeTokenAndNumbersADropFileWithoutOne) {
  DoorFixture f;
  f.dir.Write("NODE7/DOOR.SYS", JoinCrLf(SampleDoorSysLines()));
  // %NODE% becomes 7, giving "node7/door.sys", which must still find the upper-case NODE7/DOOR.SYS
  // written above.
  f.dir.Write("DOOR.CFG", ConfigFile("node%NODE%/door.sys"));
  f.environment.variables["VISTRELS_NODE"] = "7";
  f.UseCommandLine("DOOR.CFG /FD");
  DoorInit(f.door);
  EXPECT_EQ(f.door.caller.user_name, "JOHN SMITH");
  EXPECT_EQ(f.door.caller.node_number, 1) << "DOOR.SYS names its node (line 4)";

  DoorFixture chain;
  std::string chain_txt;
  for (int line = 1; line <= 20; ++line) chain_txt += (line == 2 ? "JANE" : "") + std::string("\n");
  chain.dir.Write("CHAIN.TXT", chain_txt);
  chain.dir.Write("DOOR.CFG", ConfigFile("CHAIN.TXT"));
  chain.environment.variables["VISTRELS_NODE"] = "7";
  chain.UseCommandLine("DOOR.CFG /FD");
  DoorInit(chain.door);
  EXPECT_EQ(chain.door.caller.node_number, 7);
}

// --board tags every call of the door entry, LOCAL too; a tag the call
// brought itself (a door server's login) stays.
TEST(DoorInit, BoardSettingTagsTheCallUnlessItBroughtATag) {
  struct Case {
    // Options start with a blank because they are appended directly to "/FD". The tag comes out in
    // upper case: gm becomes GM.
    std::string options, brought, tag;
  } cases[] = {{"", "", ""},
               {" --board=gm", "", "GM"},
               {" --board=gm", "DP", "DP"},
               {" LOCAL --board=gm", "", "GM"}};
  for (const Case& c : cases) {
    DoorFixture f;
    // Put in place before DoorInit, as a login would have done, so that DoorInit finds it and
    // leaves it.
    f.door.caller.board_tag = c.brought;
    PrepareDoorSysCall(f, c.options);
    DoorInit(f.door);
    EXPECT_EQ(f.door.caller.board_tag, c.tag) << c.options;
    // The tag also chooses the board's own score file: GM uses "boards/GM/wexlan.usr", and a call
    // without a tag uses plain "wexlan.usr".
    EXPECT_EQ(f.door.files().score_file,
              c.tag.empty() ? "wexlan.usr" : "boards/" + c.tag + "/wexlan.usr");
  }
}

TEST(DoorInit, TrustGraphicsSettingIsRead) {
  for (auto [value, trusted] : {std::pair{"yes", true}, {"no", false}, {"", false}}) {
    DoorFixture f;
    f.environment.variables["VISTRELS_TRUST_GRAPHICS"] = value;
    PrepareDoorSysCall(f);
    DoorInit(f.door);
    EXPECT_EQ(f.door.config.trust_graphics, trusted) << value;
  }
}

class DetectAnsiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.MakeRemoteCall();
    // Starts cleared, so a true value afterwards was set by DetectAnsi.
    f.door.live.ansi = false;
  }
  DoorFixture f;
};

TEST_F(DetectAnsiTest, ReplyArrivingLateIsWaitedFor) {
  // The reply takes 0.7 seconds, inside the wait of about two seconds that the next test measures,
  // and DetectAnsi must return on it instead of sitting out the rest.
  f.line.Receive("\x1b[24;80R", 0.7);
  f.line.Receive("P");
  DetectAnsi(f.door);
  EXPECT_TRUE(f.door.live.ansi);
  // ESC [ 6 n asks an ANSI terminal for its cursor position; the answer has the form ESC [ row ;
  // column R.
  EXPECT_EQ(f.line.sent, " \x1b[6n");
  EXPECT_LT(f.clock.Elapsed(), 1.0) << "ends as soon as the reply came";
  EXPECT_FALSE(f.line.CharWaiting()) << "the rest of the reply is not left as typing";
}

TEST_F(DetectAnsiTest, NoReplyGivesUpAfterABoundedWaitAndKeepsTheFlag) {
  DetectAnsi(f.door);
  EXPECT_FALSE(f.door.live.ansi);
  EXPECT_GE(f.clock.Elapsed(), 1.99);
  EXPECT_LT(f.clock.Elapsed(), 2.5);
  f.door.live.ansi = true;
  DetectAnsi(f.door);
  EXPECT_TRUE(f.door.live.ansi) << "never cleared";
}

TEST_F(DetectAnsiTest, JunkBeforeTheReplyIsSkipped) {
  f.line.Receive("typed before the question");  // purged first
  // This junk arrives after the purge, together with the reply, so it must be skipped while
  // reading.
  f.line.Receive("xyz\x1b[1;1R", 0.1);
  DetectAnsi(f.door);
  EXPECT_TRUE(f.door.live.ansi);
}

// A reply that never ends (ESC [ and digits for ever) is not a cursor
// report: the door stops reading it at once instead of holding it all.
TEST_F(DetectAnsiTest, AnEndlessReplyIsNotHeldWhole) {
  f.door.config.line.charset = CharsetChoice::kAuto;
  f.line.Receive("\x1b[", 0.1);
  // A thousand chunks of 1000 digits, a million in all, arrive between 0.1 and about 1.1 seconds.
  // Fewer than 100 may be read before the reply is given up, and since no column was learnt the
  // charset falls to CP437.
  for (int chunk = 0; chunk < 1000; ++chunk)
    f.line.Receive(std::string(1000, '1'), 0.1 + chunk * 0.001);
  DetectAnsi(f.door);
  EXPECT_TRUE(f.door.caller.ansi_flag);
  EXPECT_EQ(f.line.charset, CallerCharset::kCp437);
  EXPECT_LT(f.line.chars_read, 100u);
  EXPECT_LT(f.clock.Elapsed(), 1.0);
}

struct CharsetCase {
  const char* reply;  // "" for none
  CallerCharset charset;
};

TEST_F(DetectAnsiTest, AutomaticCharsetFromWhereTheCursorLanded) {
  const CharsetCase cases[] = {
      {"\x1b[5;2R", CallerCharset::kUtf8},   // é took one column
      {"\x1b[5;3R", CallerCharset::kCp437},  // two glyphs on a PC terminal
      {"\x1b[5R", CallerCharset::kCp437},    // no column: keep the default
      {"", CallerCharset::kCp437},           // no ANSI terminal
  };
  for (const auto& c : cases) {
    // DetectAnsi replaces kAuto with the charset it settled on, so each round has to ask for
    // automatic again.
    f.door.config.line.charset = CharsetChoice::kAuto;
    f.line.sent.clear();
    // Starts at UTF-8, so a CP437 result shows that the default was really set and not just left
    // standing.
    f.line.charset = CallerCharset::kUtf8;
    if (*c.reply) f.line.Receive(c.reply, 0.1);
    DetectAnsi(f.door);
    // The carriage return puts the cursor in column 1, then é goes out as its two UTF-8 bytes. A
    // UTF-8 terminal draws one glyph and reports column 2; a CP437 terminal draws two and reports
    // column 3.
    EXPECT_EQ(f.line.sent, "\r\xc3\xa9\x1b[6n") << c.reply;
    EXPECT_EQ(f.line.charset, c.charset) << c.reply;
    bool utf8 = c.charset == CallerCharset::kUtf8;
    EXPECT_EQ(f.door.config.line.charset, utf8 ? CharsetChoice::kUtf8 : CharsetChoice::kCp437)
        << "settled for a re-open: " << c.reply;
  }
}

TEST_F(DetectAnsiTest, TrustedGraphicsFlagIsTakenWithoutAsking) {
  f.door.config.trust_graphics = true;
  for (bool colour : {true, false}) {
    f.door.live.colour = colour;
    f.door.live.ansi = false;
    // A good reply lies ready, so a probe sent by mistake would turn ansi on and fail the round
    // where colour is false.
    f.line.Receive("\x1b[24;80R");
    DetectAnsi(f.door);
    EXPECT_EQ(f.door.live.ansi, colour);
    EXPECT_EQ(f.line.sent, "") << "no probe";
    EXPECT_EQ(f.clock.Elapsed(), 0) << "no wait";
  }
}

TEST_F(DetectAnsiTest, TrustedGraphicsStillAsksForAnAutomaticCharset) {
  f.door.config.trust_graphics = true;
  // The graphics flag settles ANSI but says nothing about the charset, so the question must still
  // go out.
  f.door.config.line.charset = CharsetChoice::kAuto;
  f.door.live.colour = true;
  f.line.Receive("\x1b[5;2R", 0.1);
  DetectAnsi(f.door);
  EXPECT_TRUE(f.door.live.ansi);
  EXPECT_EQ(f.line.sent, "\r\xc3\xa9\x1b[6n");
  EXPECT_EQ(f.line.charset, CallerCharset::kUtf8);
}

TEST(DetectAnsi, LocalCallIsAnsiWithoutAsking) {
  DoorFixture f;
  f.MakeLocalCall();
  // Cleared first, to show that a local call gets the flag without a byte being sent.
  f.door.live.ansi = false;
  DetectAnsi(f.door);
  EXPECT_TRUE(f.door.live.ansi);
  EXPECT_EQ(f.line.sent, "");
}

}  // namespace
}  // namespace vistrels::testing
