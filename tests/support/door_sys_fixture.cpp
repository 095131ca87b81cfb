// Reads the sample DOOR.SYS from tests/fixtures, so that no test keeps a copy.
#include "support/door_sys_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vistrels::testing {

std::vector<std::string> SampleDoorSysLines() {
  std::ifstream in(std::string(VISTRELS_SOURCE_DIR) + "/tests/fixtures/door.sys", std::ios::binary);
  EXPECT_TRUE(in) << "missing tests/fixtures/door.sys";
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::vector<std::string> lines = {""};
  std::string text = bytes.str();
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

}  // namespace vistrels::testing
