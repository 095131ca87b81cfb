// The man page's EXIT STATUS names every status the door exits with, and
// the --help text does too.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "display/exit_report.h"
#include "settings/command_line.h"

namespace vistrels {
namespace {

std::string ManPage() {
  std::ifstream in(std::string(VISTRELS_SOURCE_DIR) + "/man/vistrels.6");
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The ".TP" / ".B n" entries between ".SH EXIT STATUS" and the next section.
std::set<int> DocumentedStatuses(const std::string& page) {
  size_t start = page.find(".SH EXIT STATUS");
  size_t end = page.find("\n.SH ", start + 1);
  std::string section = page.substr(start, end - start);
  std::set<int> found;
  std::regex entry(R"(\n\.TP\n\.B (\d+)\n)");
  for (std::sregex_iterator it(section.begin(), section.end(), entry), last; it != last; ++it)
    found.insert(std::stoi((*it)[1]));
  return found;
}

TEST(ExitStatusDocumentation, EveryStatusIsListed) {
  std::set<int> every;
  for (int status = kExitCallRan; status <= kExitNodeBusy; ++status) every.insert(status);
  EXPECT_EQ(DocumentedStatuses(ManPage()), every);
  std::string usage = UsageText();
  for (int status : every)
    EXPECT_NE(usage.find(" " + std::to_string(status) + " "), std::string::npos) << status;
}

}  // namespace
}  // namespace vistrels
