// The command line: "--" options become settings, the old tail is kept
// exactly, and what cannot be followed is named; the settings' words.
#include "settings/command_line.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

using Settings = std::map<std::string, std::string>;

// One command line and what it must parse to. A row with a fault leaves old_tail and settings
// empty as placeholders; they are not compared.
struct ParseCase {
  std::vector<std::string> arguments;
  std::vector<std::string> old_tail;
  Settings settings;
  std::string fault;
};

// Options may stand before, between or after the old words, with the value behind "=" or as the
// next argument: "--node", "12" and "--node=12" mean the same. Values are stored in one spelling,
// so UTF-8 becomes utf8, AUTO auto and gm01 GM01. A bare --trust-graphics stands for yes, but a
// bare --telnet is refused with an empty value. After "--" nothing is an option any more, so --odd
// goes to the tail and the "--" itself is dropped.
TEST(ParseCommandLine, OptionsBecomeSettingsAndTheOldTailStays) {
  const ParseCase cases[] = {
      {{"door.cfg", "/FD", "* %IRQ%"}, {"door.cfg", "/FD", "* %IRQ%"}, {}, ""},
      {{"c:\\bbs\\door.cfg", "LOCAL", "/5"}, {"c:\\bbs\\door.cfg", "LOCAL", "/5"}, {}, ""},
      {{"door.cfg", "--drop-file=/bbs/local/Node 1/DOOR.SYS", "/FD"},
       {"door.cfg", "/FD"},
       {{"VISTRELS_DROP_FILE", "/bbs/local/Node 1/DOOR.SYS"}},
       ""},
      {{"--node", "12", "door.cfg", "/FD", "--charset=UTF-8", "--telnet=off"},
       {"door.cfg", "/FD"},
       {{"VISTRELS_NODE", "12"}, {"VISTRELS_CHARSET", "utf8"}, {"VISTRELS_TELNET", "off"}},
       ""},
      {{"door.cfg", "--trust-graphics", "--charset", "auto"},
       {"door.cfg"},
       {{"VISTRELS_TRUST_GRAPHICS", "yes"}, {"VISTRELS_CHARSET", "auto"}},
       ""},
      {{"door.cfg", "--trust-graphics=no", "--", "--odd", "/FD"},
       {"door.cfg", "--odd", "/FD"},
       {{"VISTRELS_TRUST_GRAPHICS", "no"}},
       ""},
      {{"door.cfg", "--nodes=1"},
       {},
       {},
       "unknown option \"--nodes\" (vistrels --help lists them)"},
      {{"door.cfg", "--node=0"},
       {},
       {},
       "--node takes a node number from 1 to 32767 or auto, not \"0\""},
      {{"door.cfg", "--node=2x"},
       {},
       {},
       "--node takes a node number from 1 to 32767 or auto, not \"2x\""},
      {{"door.cfg", "--charset=latin1"},
       {},
       {},
       "--charset takes cp437, utf8 or auto, not \"latin1\""},
      {{"door.cfg", "--telnet"}, {}, {}, "--telnet takes on or off, not \"\""},
      {{"door.cfg", "--node=AUTO", "--max-nodes=20", "--board", "gm01", "--top-ten=All"},
       {"door.cfg"},
       {{"VISTRELS_NODE", "auto"},
        {"VISTRELS_MAX_NODES", "20"},
        {"VISTRELS_BOARD", "GM01"},
        {"VISTRELS_TOP_TEN", "all"}},
       ""},
      {{"door.cfg", "--max-nodes=0"},
       {},
       {},
       "--max-nodes takes a number of nodes from 1 to 32767, not \"0\""},
      {{"door.cfg", "--top-ten=every"}, {}, {}, "--top-ten takes board or all, not \"every\""},
      {{"door.cfg", "--drop-file="}, {}, {}, "--drop-file takes the drop file's path, not \"\""},
  };
  for (const ParseCase& c : cases) {
    CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.fault, c.fault) << c.arguments.back();
    // What a refused line leaves in the other fields is not fixed by this test.
    if (!c.fault.empty()) continue;
    EXPECT_EQ(line.old_tail, c.old_tail);
    EXPECT_EQ(line.settings, c.settings);
    EXPECT_FALSE(line.help || line.version);
  }
}

// A tag names a directory under the game directory: nothing that could name
// another place, or be no name at all, is taken.
TEST(ParseCommandLine, ABoardTagIsOneToEightLettersOrDigits) {
  const std::string takes = "--board takes a board's tag of 1 to 8 letters or digits, not ";
  // Nine letters are one too many, and an accented letter does not count as a letter. The refused
  // value is quoted back byte for byte, the line break included.
  for (const std::string& hostile :
       {std::string("../x"), std::string("a/b"), std::string(".."), std::string("ABCDEFGHI"),
        std::string("A\x01B"), std::string("A\nB"), std::string("GM 1"), std::string(""),
        std::string("\xc3\xa9t\xc3\xa9")})
    EXPECT_EQ(ParseCommandLine({"door.cfg", "--board=" + hostile}).fault,
              takes + "\"" + hostile + "\"");
  // The first pair spells out its type because the list's element type cannot be deduced from bare
  // braces. Comparing the whole map also shows that no other setting was made.
  for (auto [given, tag] : {std::pair<const char*, const char*>{"a", "A"},
                            {"Gold8", "GOLD8"},
                            {"12345678", "12345678"}})
    EXPECT_EQ(ParseCommandLine({"door.cfg", std::string("--board=") + given}).settings,
              (Settings{{"VISTRELS_BOARD", tag}}));
}

TEST(ParseCommandLine, HelpAndVersion) {
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseCommandLine({"door.cfg", "-h"}).help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
  EXPECT_FALSE(ParseCommandLine({"door.cfg", "/FD"}).help);
}

// Looks for each text anywhere in the usage, so order and layout are free. A new option is not
// noticed here until its name is added to the list.
TEST(UsageText, NamesEveryOptionAndSetting) {
  std::string usage = UsageText();
  for (const char* name : {"--drop-file=PATH",
                           "--node=N",
                           "--charset=cp437|utf8|auto",
                           "--telnet=on|off",
                           "--trust-graphics",
                           "--help",
                           "--version",
                           "/FD",
                           "LOCAL",
                           "VISTRELS_DROP_FILE",
                           "VISTRELS_NODE",
                           "VISTRELS_CHARSET",
                           "VISTRELS_TELNET",
                           "VISTRELS_TRUST_GRAPHICS",
                           "--system-log=on|off",
                           "VISTRELS_SYSTEM_LOG",
                           "--node=auto",
                           "--max-nodes=N",
                           "--board=TAG",
                           "--top-ten=board|all",
                           "VISTRELS_MAX_NODES",
                           "VISTRELS_BOARD",
                           "VISTRELS_TOP_TEN",
                           "--export-after-quit=FILE.html|FILE.json",
                           "VISTRELS_EXPORT",

                           "--line=auto|telnet|rlogin",
                           "--login=server-tag|client-tag",
                           "--time-limit=MINUTES",
                           "VISTRELS_LINE",
                           "VISTRELS_LOGIN",
                           "VISTRELS_TIME_LIMIT",
                           "--member-boards=FILE",
                           "VISTRELS_MEMBER_BOARDS"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  // Measures the longest line in bytes, without its newline. The scan steps from one newline to
  // the next and relies on the last line ending in one too: with find returning npos, end + 1
  // would wrap to 0 and the scan would start over.
  size_t longest = 0;
  for (size_t start = 0, end; start < usage.size(); start = end + 1) {
    end = usage.find('\n', start);
    longest = std::max(longest, end - start);
  }
  EXPECT_LE(longest, 79u);
}

TEST(SettingWords, OneYesNoVocabularyAndTheCharsetNames) {
  // Letter case and blanks around the word do not matter.
  for (const char* yes : {"yes", "Y", "on", "TRUE", "1", " on "}) EXPECT_EQ(ParseYesNo(yes), true);
  // The result is an optional, and an empty one is not equal to false, so a word that is not
  // understood cannot pass for a no.
  for (const char* no : {"no", "n", "OFF", "false", "0"}) EXPECT_EQ(ParseYesNo(no), false);
  // "onn" guards against matching by the first letters alone, and "2" against taking any number
  // but 0 and 1.
  for (const char* neither : {"", "bogus", "2", "onn"})
    EXPECT_EQ(ParseYesNo(neither), std::nullopt);
  EXPECT_EQ(ParseCharsetSetting("cp437"), CharsetChoice::kCp437);
  EXPECT_EQ(ParseCharsetSetting("utf8"), CharsetChoice::kUtf8);
  EXPECT_EQ(ParseCharsetSetting("UTF-8"), CharsetChoice::kUtf8);
  EXPECT_EQ(ParseCharsetSetting("Auto"), CharsetChoice::kAuto);
  EXPECT_EQ(ParseCharsetSetting("latin1"), std::nullopt);
}

// Whichever yes or no word is given, the stored value is on or off, so readers of the setting meet
// two spellings. at() throws if the setting was not made at all.
TEST(ParseCommandLine, TelnetTakesEveryYesNoWord) {
  EXPECT_EQ(ParseCommandLine({"--telnet=no"}).settings.at(kTelnetSetting), "off");
  EXPECT_EQ(ParseCommandLine({"--telnet=Yes"}).settings.at(kTelnetSetting), "on");
}

}  // namespace
}  // namespace vistrels
