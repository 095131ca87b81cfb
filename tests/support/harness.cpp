// The scripted-session harness: a whole Door on fakes in a temporary
// directory.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "door/door_run.h"

namespace vistrels::testing {

// Sets up a call on the fixture's door, runs a test's code as that call and takes it through the
// door's way out. Choose the settings first, then the kind of call, since UseCommandLine replaces
// door.settings whole, including the local_game flag that MakeLocalCall sets.
Settings SettingsFromCommandLine(const std::string& command_line, const Environment& environment) {
  std::vector<std::string> arguments;
  std::istringstream words(command_line);
  for (std::string word; words >> word;) arguments.push_back(word);
  SettingsRead read = ReadSettings(ParseCommandLine(arguments), environment);
  EXPECT_EQ(read.fault, "") << command_line;
  return read.settings;
}

DoorFixture::DoorFixture()
    : door(Platform{line, screen, &terminal, clock, wait, nullptr, &node_locks}) {
  // The callback holds this fixture's address, so the fixture must stay where it was built.
  door.report.tell_sysop = [this](const std::string& text) { told.push_back(text); };
}

void DoorFixture::MakeRemoteCall() {
  MakeRemoteCaller(door.caller, door.live);
  OpenLine();
}

void DoorFixture::MakeLocalCall() {
  MakeLocalCaller(door.caller, door.live);
  door.settings.tail.local_game = true;
}

void DoorFixture::UseCommandLine(const std::string& command_line) {
  door.settings = SettingsFromCommandLine(command_line, environment);
}

std::optional<CallEnd> DoorFixture::EndOf(const std::function<void()>& body) {
  std::optional<CallEnd> end;
  try {
    body();
  } catch (const ProgramEnd& thrown) {
    end = thrown.end;
  } catch (const RuntimeError& error) {
    end = CallEnd{EndReason::kFailure, error.failure};
  }
  // Runs outside the try, so an exception from the way out reaches the test instead of being taken
  // for the body's end. A body that returns normally skips it and yields nullopt.
  if (end) FinishCall(door, *end, [] {});
  return end;
}

ExitStatus DoorFixture::RunCall(const std::function<CallEnd()>& play) {
  return RunDoor(door, {.play = play, .save_points = [] {}});
}

}  // namespace vistrels::testing
