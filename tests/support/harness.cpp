// The scripted-session harness: a whole Door on fakes in a temporary
// directory.
#include "support/harness.h"

#include "door/door_run.h"

namespace vistrels::testing {

DoorFixture::DoorFixture() : door(Platform{line, screen, &terminal, clock, wait, environment}) {
  door.report.tell_sysop = [this](const std::string& text) { told.push_back(text); };
}

void DoorFixture::MakeRemoteCall() {
  MakeRemoteCaller(door.caller);
  OpenLine();
}

void DoorFixture::MakeLocalCall() {
  MakeLocalCaller(door.caller);
  door.config.command_tail = "LOCAL";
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
  if (end) FinishCall(door, *end, [] {});
  return end;
}

ExitStatus DoorFixture::RunCall(const std::function<CallEnd()>& play) {
  return RunDoor(door, {.play = play, .save_points = [] {}});
}

}  // namespace vistrels::testing
