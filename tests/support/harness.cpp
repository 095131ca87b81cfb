// The scripted-session harness: a whole Door on fakes in a temporary
// directory.
#include "support/harness.h"

namespace vistrels::testing {

DoorFixture::DoorFixture() : door(Platform{line, screen, &terminal, clock, wait, environment}) {
  door.report.tell_sysop = [this](const std::string& text) { told.push_back(text); };
}

void DoorFixture::MakeRemoteCall() {
  MakeRemoteCaller(door.caller, door.live);
  OpenLine();
}

void DoorFixture::MakeLocalCall() {
  MakeLocalCaller(door.caller, door.live);
  door.config.command_tail = "LOCAL";
}

}  // namespace vistrels::testing
