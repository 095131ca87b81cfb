// The settings read once at start: each VISTRELS_ value checked alike from
// the command line and the environment, the old tail read as words, and the
// door configuration file read only when every setting is sound.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/map_environment.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

// Turns arguments and a made-up environment into settings, the way the tests below all start. The
// arguments go through ParseCommandLine first, and ReadSettings then joins its outcome with the
// variables, which is where an option wins over its variable. A refused value ends in a fault;
// otherwise typed settings come back, with the configuration file's content or its failure inside
// them. Tests that need files write them to a temporary directory and name them by relative paths.
SettingsRead Read(const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& variables) {
  MapEnvironment environment;
  environment.variables = variables;
  return ReadSettings(ParseCommandLine(arguments), environment);
}

// Each row is tried as a variable and, where an option exists, as that option, so the two ways in
// cannot drift apart. Several rows sit just outside a range: 0 and 1000 minutes against 1 to 999,
// or a wait of 0 where it must be above 0. A bare ".json" is refused too, as an ending without a
// file name.
TEST(ReadSettings, ABadValueInTheEnvironmentIsRefusedAsOnTheCommandLine) {
  struct Case {
    const char* variable;
    const char* value;
    const char* option;  // the option standing for it, or nullptr
    const char* takes;
  } cases[] = {
      {"VISTRELS_TELNET", "bogus", "--telnet", "on or off"},
      {"VISTRELS_CHARSET", "bogus", "--charset", "cp437, utf8 or auto"},
      {"VISTRELS_TRUST_GRAPHICS", "maybe", "--trust-graphics", "yes or no"},
      {"VISTRELS_SYSTEM_LOG", "quiet", "--system-log", "on or off"},
      {"VISTRELS_NODE", "seven", "--node", "a node number from 1 to 32767 or auto"},
      {"VISTRELS_NODE", "40000", "--node", "a node number from 1 to 32767 or auto"},
      {"VISTRELS_LEAN_OUTPUT", "bogus", nullptr, "on or off"},
      {"VISTRELS_ANSI_WAIT", "soon", nullptr, "a number of seconds above 0"},
      {"VISTRELS_ANSI_WAIT", "0", nullptr, "a number of seconds above 0"},
      {"VISTRELS_ANSI_WAIT", "-1", nullptr, "a number of seconds above 0"},
      {"VISTRELS_EXPORT", "scores.txt", "--export-after-quit", "a file ending .html or .json"},
      {"VISTRELS_EXPORT", ".json", "--export-after-quit", "a file ending .html or .json"},
      {"VISTRELS_MAX_NODES", "many", "--max-nodes", "a number of nodes from 1 to 32767"},
      {"VISTRELS_BOARD", "../x", "--board", "a board's tag of 1 to 8 letters or digits"},
      {"VISTRELS_TOP_TEN", "mine", "--top-ten", "board or all"},
      {"VISTRELS_LINE", "ssh", "--line", "auto, telnet or rlogin"},
      {"VISTRELS_LOGIN", "tag", "--login", "server-tag or client-tag"},
      {"VISTRELS_TIME_LIMIT", "0", "--time-limit", "a number of minutes from 1 to 999"},
      {"VISTRELS_TIME_LIMIT", "1000", "--time-limit", "a number of minutes from 1 to 999"},
      {"VISTRELS_TIME_LIMIT", "-5", "--time-limit", "a number of minutes from 1 to 999"},
  };
  for (const Case& c : cases) {
    // The two messages differ in their first word alone: the variable's name for the environment,
    // the option's for the command line.
    std::string said = std::string(" takes ") + c.takes + ", not \"" + c.value + "\"";
    SettingsRead read = Read({"door.cfg", "/FD"}, {{c.variable, c.value}});
    EXPECT_EQ(read.fault, c.variable + said);
    EXPECT_FALSE(read.settings.configuration) << "nothing read after a refusal";
    // VISTRELS_LEAN_OUTPUT and VISTRELS_ANSI_WAIT have no option in this table, so they are tried
    // from the environment alone.
    if (c.option) {
      EXPECT_EQ(ParseCommandLine({"door.cfg", std::string(c.option) + "=" + c.value}).fault,
                c.option + said);
    }
  }
}

TEST(ReadSettings, EverySettingIsTypedAndDefaultsWithoutOne) {
  // LOCAL keeps the configuration file out of it, so these defaults depend on no file.
  SettingsRead defaults = Read({"LOCAL"}, {{"VISTRELS_TELNET", ""}});  // empty: not set
  ASSERT_EQ(defaults.fault, "");
  const Settings& none = defaults.settings;
  EXPECT_TRUE(none.line.telnet);
  EXPECT_EQ(none.line.charset, CharsetChoice::kCp437);
  // node and ansi_reply_wait are optionals: without a setting they are empty, not zero.
  EXPECT_FALSE(none.trust_graphics || none.node || none.ansi_reply_wait);
  EXPECT_TRUE(none.port.lean_output);
  EXPECT_TRUE(none.system_log);
  EXPECT_TRUE(none.sysop_tty.empty() && none.run_directory.empty() && none.pcboard_dat.empty());
  EXPECT_TRUE(none.export_after_quit.empty());
  EXPECT_FALSE(none.allocate_node);
  EXPECT_EQ(none.max_nodes, 32);
  EXPECT_EQ(none.board_tag, "");
  EXPECT_EQ(none.top_ten, TopTenScope::kBoard);

  // The words come in mixed case, one with a blank behind it, and must still be understood. Paths
  // are kept as given: Scores.HTML passes the check of its ending and keeps its capitals.
  SettingsRead set = Read({"LOCAL"}, {{"VISTRELS_TELNET", "no"},
                                      {"VISTRELS_CHARSET", "UTF-8"},
                                      {"VISTRELS_TRUST_GRAPHICS", "Yes"},
                                      {"VISTRELS_NODE", "7"},
                                      {"VISTRELS_LEAN_OUTPUT", "OFF "},
                                      {"VISTRELS_SYSTEM_LOG", "no"},
                                      {"VISTRELS_ANSI_WAIT", "0.5"},
                                      {"VISTRELS_SYSOP_TTY", "/dev/tty12"},
                                      {"VISTRELS_RUN_DIR", "/run/vistrels"},
                                      {"VISTRELS_EXPORT", "/var/www/Scores.HTML"},
                                      {"PCBDAT", "C:\\PCB\\PCBOARD.DAT"}});
  ASSERT_EQ(set.fault, "");
  const Settings& s = set.settings;
  EXPECT_FALSE(s.line.telnet);
  EXPECT_EQ(s.line.charset, CharsetChoice::kUtf8);
  EXPECT_TRUE(s.trust_graphics);
  // Compares an optional with a number, so an empty one fails as well as a wrong one.
  EXPECT_EQ(s.node, 7);
  EXPECT_FALSE(s.port.lean_output);
  EXPECT_FALSE(s.system_log);
  EXPECT_EQ(s.ansi_reply_wait, 0.5);
  EXPECT_EQ(s.sysop_tty, "/dev/tty12");
  EXPECT_EQ(s.run_directory, "/run/vistrels");
  EXPECT_EQ(s.pcboard_dat, "C:\\PCB\\PCBOARD.DAT");
  EXPECT_EQ(s.export_after_quit, "/var/www/Scores.HTML");
}

// "Auto" sets a flag instead of a number. Code that needs the node must therefore look at
// allocate_node as well, since node is empty until one is taken.
TEST(ReadSettings, ADoorServersSettings) {
  SettingsRead read = Read({"LOCAL"}, {{"VISTRELS_NODE", "Auto"},
                                       {"VISTRELS_MAX_NODES", "20"},
                                       {"VISTRELS_BOARD", "dp"},
                                       {"VISTRELS_TOP_TEN", "ALL"}});
  ASSERT_EQ(read.fault, "");
  EXPECT_TRUE(read.settings.allocate_node);
  EXPECT_FALSE(read.settings.node) << "no node number until one is taken";
  EXPECT_EQ(read.settings.max_nodes, 20);
  EXPECT_EQ(read.settings.board_tag, "DP");
  EXPECT_EQ(read.settings.top_ten, TopTenScope::kAllBoards);
}

// An option hides its variable completely: the bogus VISTRELS_TELNET is not even reported once
// --telnet=off is given.
TEST(ReadSettings, TheCommandLineWinsEvenOverABadEnvironmentValue) {
  SettingsRead read = Read(
      {"LOCAL", "--charset=utf8", "--telnet=off", "--system-log=off"},
      {{"VISTRELS_CHARSET", "cp437"}, {"VISTRELS_TELNET", "bogus"}, {"VISTRELS_SYSTEM_LOG", "on"}});
  ASSERT_EQ(read.fault, "");
  EXPECT_EQ(read.settings.line.charset, CharsetChoice::kUtf8);
  EXPECT_FALSE(read.settings.line.telnet);
  EXPECT_FALSE(read.settings.system_log);
}

// The number behind VISTRELS_COM becomes the key, so COM12 gives port 12. An empty value counts as
// not set, and neither a leading zero (COM04) nor a letter (COMX) names a port.
TEST(ReadSettings, ComDevicesAreTheVariablesNamingAPortNumber) {
  SettingsRead read = Read({"LOCAL"}, {{"VISTRELS_COM1", "/dev/ttyUSB0"},
                                       {"VISTRELS_COM12", "/dev/pts/4"},
                                       {"VISTRELS_COM3", ""},
                                       {"VISTRELS_COM04", "/dev/ttyS9"},
                                       {"VISTRELS_COMX", "/dev/ttyS8"}});
  ASSERT_EQ(read.fault, "");
  // The whole map is compared, so an extra port from one of the three ignored variables would fail
  // the test.
  EXPECT_EQ(read.settings.port.com_devices, (ComDevices{{1, "/dev/ttyUSB0"}, {12, "/dev/pts/4"}}));
}

// The arguments are split into words again, so "door.cfg local /fd" in one argument gives a path
// and two switches, and blank arguments vanish. Switches must match as whole words in either case:
// LOCALE and /FDX set nothing. Position matters for the IRQ: "/5 /FD" gives 5, but "/FD /5" gives
// 0.
TEST(ReadOldTail, LocalAndFdAreWordsNotPartsOfAPath) {
  struct Case {
    std::vector<std::string> arguments;
    // Stands for the value of %IRQ%. It counts when the words "*" and "%IRQ%" follow the path,
    // which gives 7; "%IRQ%" without the star leaves 0.
    std::string irq_variable;
    std::string config_path;
    bool local, fossil;
    int irq;
  } cases[] = {
      {{"/usr/local/games/vistrels/door.cfg"},
       "",
       "/usr/local/games/vistrels/door.cfg",
       false,
       false,
       0},
      {{"/srv/fdoors/door.cfg"}, "", "/srv/fdoors/door.cfg", false, false, 0},
      {{"/srv/fdoors/door.cfg", "/10"}, "", "/srv/fdoors/door.cfg", false, false, 10},
      {{"/x/local/door.cfg", "/FD"}, "", "/x/local/door.cfg", false, true, 0},
      {{"c:\\localbbs\\door.cfg"}, "", "c:\\localbbs\\door.cfg", false, false, 0},
      {{"door.cfg", "LOCAL"}, "", "door.cfg", true, false, 0},
      {{"door.cfg local /fd"}, "", "door.cfg", true, true, 0},  // one argument, three words
      {{"LOCAL"}, "", "LOCAL", true, false, 0},
      {{"door.cfg", "LOCALE", "/FDX"}, "", "door.cfg", false, false, 0},
      {{"door.cfg", "/FD", "/5"}, "", "door.cfg", false, true, 0},
      {{"door.cfg", "/5", "/FD"}, "", "door.cfg", false, true, 5},
      {{"door.cfg", "*", "%IRQ%"}, "7", "door.cfg", false, false, 7},
      {{"door.cfg", "%IRQ%"}, "7", "door.cfg", false, false, 0},
      {{"", "  ", "Door.Cfg"}, "", "Door.Cfg", false, false, 0},
      {{}, "", "", false, false, 0},
  };
  for (const Case& c : cases) {
    OldTail tail = ReadOldTail(c.arguments, c.irq_variable);
    // An empty argument list has no element 0 to show, so that row gets an empty label.
    std::string shown = c.arguments.empty() ? "" : c.arguments[0];
    EXPECT_EQ(tail.config_path, c.config_path) << shown;
    EXPECT_EQ(tail.local_game, c.local) << shown;
    EXPECT_EQ(tail.fossil, c.fossil) << shown;
    EXPECT_EQ(tail.irq, c.irq) << shown;
  }
}

// Each test gets its own directory, so a DOOR.CFG written by one is not seen by the next.
class ConfigurationSettings : public ::testing::Test {
 protected:
  testing::TempDir dir;
};

TEST_F(ConfigurationSettings, ReadUnlessLocalOrUnnamed) {
  // The 0x1a byte ends the text, as in DOS files: the Y behind it must not appear among the
  // remaining lines.
  dir.Write("DOOR.CFG", "DOOR.SYS\r\nBBS\r\nJoe\r\nSysop\r\nVistrels\r\n\x1aY\r\n");
  // The file was written as DOOR.CFG and is asked for as door.cfg, so it has to be found whatever
  // the case, while drop_file_origin repeats the name as given.
  SettingsRead read = Read({"door.cfg", "/FD"}, {});
  ASSERT_TRUE(read.settings.configuration);
  const DoorConfigurationFile& file = *read.settings.configuration;
  EXPECT_FALSE(file.failure);
  EXPECT_EQ(file.drop_file_path, "DOOR.SYS");
  EXPECT_EQ(file.drop_file_origin, "door.cfg line 1");
  EXPECT_EQ(file.bbs_program_name + "/" + file.sysop_first_name + "/" + file.sysop_last_name,
            "BBS/Joe/Sysop");
  EXPECT_EQ(file.remaining_lines, std::vector<std::string>{"Vistrels"});
  // A local game needs no drop file, so the configuration stays empty even though the file is
  // there and named.
  EXPECT_FALSE(Read({"door.cfg", "LOCAL"}, {}).settings.configuration);
  EXPECT_FALSE(Read({}, {}).settings.configuration);
}

// A missing or short file is not a fault of the settings: configuration is still filled, and its
// failure member says what went wrong. Code that uses the configuration has to look there first.
TEST_F(ConfigurationSettings, AFileThatCannotBeReadIsKeptAsItsFailure) {
  SettingsRead missing = Read({"door.cfg"}, {});
  ASSERT_TRUE(missing.settings.configuration && missing.settings.configuration->failure);
  EXPECT_EQ(missing.settings.configuration->failure->failure.number, ErrorNumber::kFileNotFound);
  dir.Write("DOOR.CFG", "DOOR.SYS\r\nBBS\r\n");
  SettingsRead short_file = Read({"door.cfg"}, {});
  ASSERT_TRUE(short_file.settings.configuration->failure);
  EXPECT_EQ(short_file.settings.configuration->failure->failure.number, ErrorNumber::kInputPastEnd);
  EXPECT_EQ(short_file.settings.configuration->failed_at, "door.cfg line 3");
  // Either failure names the file as the command line gave it.
  for (const SettingsRead* read : {&missing, &short_file})
    EXPECT_EQ(read->settings.configuration->failure->failure.file, "door.cfg");
  // The missing file keeps the system's own error number beside the door's ErrorNumber.
  EXPECT_EQ(missing.settings.configuration->failure->failure.system_error, ENOENT);
}

// The drop file as the sysop wrote it, letter case kept, to name it in words.
TEST_F(ConfigurationSettings, TheDropFileIsAlsoKeptAsWritten) {
  // The blanks around the path are trimmed in both forms. drop_file_path is upper-cased,
  // drop_file_as_written is not, and both have %NODE% replaced by 3.
  dir.Write("DOOR.CFG", " /bbs/Node%NODE%/door.sys \r\nBBS\r\nJoe\r\nSysop\r\n");
  SettingsRead read = Read({"door.cfg"}, {{"NODE", "3"}});
  ASSERT_TRUE(read.settings.configuration);
  EXPECT_EQ(read.settings.configuration->drop_file_path, "/BBS/NODE3/DOOR.SYS");
  EXPECT_EQ(read.settings.configuration->drop_file_as_written, "/bbs/Node3/door.sys");
}

TEST_F(ConfigurationSettings, TheDropFilePathFromItsTokensOrTheSetting) {
  dir.Write("DOOR.CFG", "NODE%NODE%\\%PCBNODE%DOOR.SYS\r\nBBS\r\nJoe\r\nSysop\r\n");
  struct Case {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> variables;
    std::string path, origin;
  } cases[] = {
      {{"door.cfg"}, {{"NODE", "3"}, {"PCBNODE", "A"}}, "NODE3\\ADOOR.SYS", "door.cfg line 1"},
      {{"door.cfg"},
       {{"NODE", "3"}, {"VISTRELS_NODE", "12"}},
       "NODE12\\DOOR.SYS",
       "door.cfg line 1"},
      {{"door.cfg", "--node=5"}, {{"VISTRELS_NODE", "12"}}, "NODE5\\DOOR.SYS", "door.cfg line 1"},
      {{"door.cfg"},
       {{"VISTRELS_DROP_FILE", " Node 2/door.sys "}},
       "Node 2/door.sys",
       "--drop-file (VISTRELS_DROP_FILE)"},
  };
  for (const Case& c : cases) {
    SettingsRead read = Read(c.arguments, c.variables);
    ASSERT_TRUE(read.settings.configuration);
    EXPECT_EQ(read.settings.configuration->drop_file_path, c.path);
    // The origin tells where the path came from, and for the setting it names option and variable
    // together.
    EXPECT_EQ(read.settings.configuration->drop_file_origin, c.origin);
  }
}

// --node=auto: the path is made again for the node taken, from the
// environment as it was at start.
TEST_F(ConfigurationSettings, TheDropFilePathIsMadeAgainForTheNodeTaken) {
  // With auto there is no node number yet, so %NODE% has no value at the first reading.
  dir.Write("DOOR.CFG", "/bbs/%BBS%/Node%NODE%/door.sys\r\nBBS\r\nJoe\r\nSysop\r\n");
  SettingsRead read = Read({"door.cfg", "--node=auto"}, {{"BBS", "main"}});
  ASSERT_TRUE(read.settings.configuration);
  // A copy, because ExpandDropFileLine changes the object it is given.
  DoorConfigurationFile file = *read.settings.configuration;
  // The line is upper-cased before the values go in, so /bbs becomes /BBS while the inserted
  // "main" keeps its case. The token without a value stays as text.
  EXPECT_EQ(file.drop_file_path, "/BBS/main/NODE%NODE%/DOOR.SYS");
  EXPECT_EQ(file.unset_names, std::vector<std::string>{"NODE"});
  // Works from the line as it was, not from the half-expanded path, so %BBS% is filled in again
  // without the environment being passed. The list of unset names is made anew too and ends up
  // empty.
  ExpandDropFileLine(file, "17");
  EXPECT_EQ(file.drop_file_path, "/BBS/main/NODE17/DOOR.SYS");
  EXPECT_EQ(file.drop_file_as_written, "/bbs/main/Node17/door.sys");
  EXPECT_EQ(file.unset_names, std::vector<std::string>{});

  SettingsRead given = Read({"door.cfg", "--node=auto", "--drop-file=/x/door.sys"}, {});
  DoorConfigurationFile from_setting = *given.settings.configuration;
  // Making the path again must leave one that came from --drop-file alone, whatever node is taken.
  ExpandDropFileLine(from_setting, "3");
  EXPECT_EQ(from_setting.drop_file_path, "/x/door.sys") << "the setting's path has no tokens";
}

}  // namespace
}  // namespace vistrels

namespace vistrels {
namespace {

// A door server's call: the line that carries the login, the rule, the
// minutes; a combination that cannot work is refused before anything is read.
TEST(ReadSettings, ADoorServersLineAndLogin) {
  // No door.cfg is written here. That is no fault by itself, since the failure is kept inside the
  // configuration, so rows with an empty fault still pass.
  testing::TempDir dir;
  dir.Write("members.cfg", "ABC 192.0.2.7\n");
  const std::string members = "--member-boards=members.cfg";
  // --line=rlogin alone implies the server-tag rule, while --line=telnet alone implies no login.
  // The minutes default to 60. Conflicts between options are reported ahead of a missing member
  // list: rlogin with --drop-file also lacks --member-boards, yet the fault is about the drop
  // file.
  const struct {
    std::vector<std::string> arguments;
    LineProtocol line;
    // Empty when the call carries no login. In rows with a fault this field, like line and
    // minutes, is a placeholder.
    std::optional<LoginRule> login;
    int16_t minutes;
    std::string fault;
  } cases[] = {
      {{"door.cfg"}, LineProtocol::kAuto, std::nullopt, 60, ""},
      {{"door.cfg", "--line=TELNET"}, LineProtocol::kTelnet, std::nullopt, 60, ""},
      {{"door.cfg", members, "--line=rlogin"}, LineProtocol::kRlogin, LoginRule::kServerTag, 60, ""},
      {{"door.cfg", members, "--line=rlogin", "--login=client-tag", "--time-limit=15"},
       LineProtocol::kRlogin,
       LoginRule::kClientTag,
       15,
       ""},
      {{"door.cfg", members, "--line=telnet", "--login=server-tag"},
       LineProtocol::kTelnet,
       LoginRule::kServerTag,
       60,
       ""},
      {{"door.cfg", "--line=rlogin"},
       LineProtocol::kRlogin,
       LoginRule::kServerTag,
       60,
       "a door server's call needs --member-boards=FILE (VISTRELS_MEMBER_BOARDS): the member "
       "boards it serves and the addresses their callers come from"},
      {{"door.cfg", "--line=rlogin", "--member-boards=none.cfg"},
       LineProtocol::kRlogin,
       LoginRule::kServerTag,
       60,
       "--member-boards: none.cfg: No such file or directory"},
      {{"door.cfg", "--login=server-tag"},
       LineProtocol::kAuto,
       std::nullopt,
       60,
       "--login (VISTRELS_LOGIN) needs --line=telnet or --line=rlogin"},
      {{"door.cfg", "--line=telnet", "--login=client-tag"},
       LineProtocol::kTelnet,
       std::nullopt,
       60,
       "--login=client-tag needs --line=rlogin: a telnet client sends one user"},
      {{"door.cfg", "--line=rlogin", "--drop-file=door.sys"},
       LineProtocol::kRlogin,
       std::nullopt,
       60,
       "--drop-file (VISTRELS_DROP_FILE) and --login do not go together: a door server's call"
       " has no drop file"},
  };
  for (const auto& c : cases) {
    SettingsRead read = Read(c.arguments, {});
    std::string what = c.arguments.back();
    EXPECT_EQ(read.fault, c.fault) << what;
    // Settings beside a fault are not meant to be used, so they are not compared.
    if (!c.fault.empty()) continue;
    EXPECT_EQ(read.settings.line.protocol, c.line) << what;
    EXPECT_EQ(read.settings.login, c.login) << what;
    EXPECT_EQ(read.settings.time_limit, c.minutes) << what;
  }
  // The same call described by variables alone: the implied server-tag rule and the reading of the
  // member file must not depend on options.
  SettingsRead from_environment =
      Read({"door.cfg"}, {{"VISTRELS_LINE", "rlogin"},
                          {"VISTRELS_TIME_LIMIT", "30"},
                          {"VISTRELS_MEMBER_BOARDS", "members.cfg"}});
  // Asserted first, because the next check dereferences the optional.
  ASSERT_TRUE(from_environment.settings.member_boards);
  EXPECT_TRUE(from_environment.settings.member_boards->Admits("ABC", "192.0.2.7"));
  EXPECT_EQ(from_environment.settings.login, LoginRule::kServerTag);
  EXPECT_EQ(from_environment.settings.time_limit, 30);
}

}  // namespace
}  // namespace vistrels
