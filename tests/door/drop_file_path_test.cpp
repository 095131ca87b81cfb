// Environment tokens in the configured drop-file path.
#include "door/drop_file_path.h"

#include <gtest/gtest.h>

#include "support/map_environment.h"

namespace vistrels {
namespace {

// An unset variable stays in the path and is reported, but its closing percent sign may still open
// the next token: "%UNSET%SBBSNNUM%" keeps "%UNSET", then turns "%SBBSNNUM%" into 2. A name that
// starts with a digit or has small letters is no token, so it is neither replaced nor reported.
TEST(ExpandDropFilePath, KitTokensThenAnyVariable) {
  struct Case {
    std::string path;
    std::string expanded;
    std::vector<std::string> unset;
  } cases[] = {
      {"%PCBDRIVE%%PCBDIR%PCBOARD.SYS", "C:\\PCB\\PCBOARD.SYS", {}},
      {"%PCBDRIVE%%PCBDIR%%PCBDIR%X", "C:\\PCB\\%PCBDIR%X", {}},     // a kit token's first only
      {"%WCNODEID%%NOPE%\\DOOR.SYS", "%NOPE%\\DOOR.SYS", {"NOPE"}},  // WCNODEID unset: empty
      {"/BBS/NODE%SBBSNNUM%/DOOR.SYS", "/BBS/NODE2/DOOR.SYS", {}},
      {"/BBS/NODE%NODE%/DOOR.SYS", "/BBS/NODE12/DOOR.SYS", {}},
      {"%HOME_DIR%/N%SBBSNNUM%%SBBSNNUM%", "/bbs/Home/N22", {}},
      {"%VALUE%X", "%SBBSNNUM%X", {}},  // an inserted value is not scanned again
      {"/BBS/50%/%SBBSNNUM%%/DOOR.SYS", "/BBS/50%/2%/DOOR.SYS", {}},
      {"%UNSET%SBBSNNUM%", "%UNSET2", {"UNSET"}},
      {"%%/%9X%/%lower%", "%%/%9X%/%lower%", {}},
  };
  MapEnvironment environment;
  // VISTRELS_NODE and NODE differ so that "NODE12" proves which one %NODE% prefers.
  environment.variables = {{"PCBDRIVE", "C:"},     {"PCBDIR", "\\PCB\\"},
                           {"SBBSNNUM", "2"},      {"VISTRELS_NODE", "12"},
                           {"NODE", "3"},          {"HOME_DIR", "/bbs/Home"},
                           {"VALUE", "%SBBSNNUM%"}};
  for (const Case& c : cases) {
    // A fresh list for each case, or names from earlier paths would be counted again.
    std::vector<std::string> unset;
    EXPECT_EQ(ExpandDropFilePath(c.path, environment, unset), c.expanded) << c.path;
    EXPECT_EQ(unset, c.unset) << c.path;
  }
}

// Without VISTRELS_NODE, %NODE% takes NODE's value, 3.
TEST(ExpandDropFilePath, NodeFallsBackToTheEnvironmentVariable) {
  MapEnvironment environment;
  environment.variables = {{"NODE", "3"}};
  std::vector<std::string> unset;
  EXPECT_EQ(ExpandDropFilePath("N%NODE%", environment, unset), "N3");
}

}  // namespace
}  // namespace vistrels
