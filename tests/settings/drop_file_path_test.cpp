// Environment tokens in the configured drop-file path.
#include "settings/drop_file_path.h"

#include <gtest/gtest.h>

#include <map>

namespace vistrels {
namespace {

// Expands %NAME% tokens through a lookup function and collects the names that have no value. An
// unset name normally stays in the text and is reported, but an unset WCNODEID vanishes
// unreported. In "%UNSET%SBBSNNUM%" the percent sign that closes the unset name also opens the
// next token, which gives "%UNSET2".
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
      {"/BBS/NODE%NODE%/DOOR.SYS", "/BBS/NODE3/DOOR.SYS", {}},
      {"%HOME_DIR%/N%SBBSNNUM%%SBBSNNUM%", "/bbs/Home/N22", {}},
      {"%VALUE%X", "%SBBSNNUM%X", {}},  // an inserted value is not scanned again
      {"/BBS/50%/%SBBSNNUM%%/DOOR.SYS", "/BBS/50%/2%/DOOR.SYS", {}},
      {"%UNSET%SBBSNNUM%", "%UNSET2", {"UNSET"}},
      {"%%/%9X%/%lower%", "%%/%9X%/%lower%", {}},
  };
  const std::map<std::string, std::string> variables = {
      {"PCBDRIVE", "C:"}, {"PCBDIR", "\\PCB\\"},     {"SBBSNNUM", "2"},
      {"NODE", "3"},      {"HOME_DIR", "/bbs/Home"}, {"VALUE", "%SBBSNNUM%"}};
  // Returning nullopt tells an unset variable from one that is set but empty.
  auto variable = [&](const std::string& name) -> std::optional<std::string> {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
  for (const Case& c : cases) {
    // A fresh list for each row, so that names reported for one path cannot turn up in the next.
    std::vector<std::string> unset;
    EXPECT_EQ(ExpandDropFilePath(c.path, variable, unset), c.expanded) << c.path;
    EXPECT_EQ(unset, c.unset) << c.path;
  }
}

}  // namespace
}  // namespace vistrels
