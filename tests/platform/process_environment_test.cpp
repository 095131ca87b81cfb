#include "platform/process_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace vistrels {
namespace {

TEST(ProcessEnvironment, CommandTailJoinsTheArgumentsAfterTheProgram) {
  struct Case {
    std::vector<const char*> argv;
    std::string tail;
  } cases[] = {
      {{"vistrels"}, ""},
      {{"vistrels", "door.cfg"}, "door.cfg"},
      {{"vistrels", "door.cfg", "/FD", "LOCAL"}, "door.cfg /FD LOCAL"},
      {{"vistrels", "", "x"}, " x"},
  };
  for (const Case& c : cases) {
    ProcessEnvironment environment(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(environment.CommandTail(), c.tail);
  }
}

TEST(ProcessEnvironment, GetReadsTheProcessEnvironment) {
  const char* argv[] = {"vistrels"};
  ProcessEnvironment environment(1, argv);
  setenv("VISTRELS_TEST_VARIABLE", "C:\\PCB\\", 1);
  EXPECT_EQ(environment.Get("VISTRELS_TEST_VARIABLE"), "C:\\PCB\\");
  unsetenv("VISTRELS_TEST_VARIABLE");
  EXPECT_EQ(environment.Get("VISTRELS_TEST_VARIABLE"), std::nullopt);
  EXPECT_EQ(environment.GetOr("VISTRELS_TEST_VARIABLE"), "");
}

}  // namespace
}  // namespace vistrels
