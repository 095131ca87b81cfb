/*
 * Checks the program's view of its arguments and environment variables against the real process.
 * Arguments come from the argc and argv handed to the constructor, while variables are looked up
 * at the time of the call, so the tests change them with setenv and unsetenv after the object
 * exists.
 */
#include "platform/process_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vistrels {
namespace {

TEST(ProcessEnvironment, ArgumentsAreThoseAfterTheProgram) {
  struct Case {
    std::vector<const char*> argv;
    std::vector<std::string> arguments;
  } cases[] = {
      {{"vistrels"}, {}},
      {{"vistrels", "door.cfg"}, {"door.cfg"}},
      {{"vistrels", "door.cfg", "/FD", "LOCAL"}, {"door.cfg", "/FD", "LOCAL"}},
      {{"vistrels", "", "a b"}, {"", "a b"}},
  };
  for (const Case& c : cases) {
    // The array has no null pointer after its last entry, so the count alone marks its end.
    ProcessEnvironment environment(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(environment.Arguments(), c.arguments);
  }
}

TEST(ProcessEnvironment, GetReadsTheProcessEnvironment) {
  const char* argv[] = {"vistrels"};
  ProcessEnvironment environment(1, argv);
  setenv("VISTRELS_TEST_VARIABLE", "C:\\PCB\\", 1);
  EXPECT_EQ(environment.Get("VISTRELS_TEST_VARIABLE"), "C:\\PCB\\");
  unsetenv("VISTRELS_TEST_VARIABLE");
  EXPECT_EQ(environment.Get("VISTRELS_TEST_VARIABLE"), std::nullopt);
  // Get tells an unset variable apart with nullopt; GetOr flattens that to an empty string.
  EXPECT_EQ(environment.GetOr("VISTRELS_TEST_VARIABLE"), "");
}

TEST(ProcessEnvironment, NamesListsEveryVariableSet) {
  const char* argv[] = {"vistrels"};
  ProcessEnvironment environment(1, argv);
  // The value holds an equals sign of its own, so the name has to end at the first one in
  // "VISTRELS_TEST_NAME=a=b".
  setenv("VISTRELS_TEST_NAME", "a=b", 1);
  std::vector<std::string> names = environment.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "VISTRELS_TEST_NAME"), 1);
  unsetenv("VISTRELS_TEST_NAME");
  names = environment.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "VISTRELS_TEST_NAME"), 0);
}

}  // namespace
}  // namespace vistrels
