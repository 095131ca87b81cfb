// Opening the caller's port at start-up (with the FOSSIL check) and the
// idle re-open.
#include <string>

#include "display/error_reporter.h"
#include "door/call_end.h"
#include "door/door_init.h"
#include "door/idle_reopen.h"
#include "line/serial_line.h"

namespace vistrels {
namespace {

// At start-up the sysop hears of a line the door could not open.
void TellOfUnopenedLine(Door& door, const std::string& text) {
  if (!door.report.startup) return;
  TellSysop(door.report, text);
  door.report.exit_status = kExitLine;
}

// Opens the port; a FOSSIL open that gets no driver answer ends the call.
void OpenAndCheckFossil(Door& door) {
  const DoorConfig& config = door.config;
  PortSettings settings{door.caller.com_port, config.fossil, config.irq, config.line.telnet,
                        door.caller.handed_over_descriptor};
  // An automatic choice speaks CP437 until the caller's terminal has told.
  bool utf8 = config.line.charset == CharsetChoice::kUtf8;
  door.line().SetCharset(utf8 ? CallerCharset::kUtf8 : CallerCharset::kCp437);
  int answer = door.line().Open(settings);
  if (!settings.fossil && door.line().NoCarrier()) {
    std::string device = SerialDevicePath(settings.com_port, door.settings.port.com_devices);
    TellOfUnopenedLine(door, "COM" + std::to_string(settings.com_port) + " (" + device +
                                 ") cannot be opened or has no carrier; /FD takes the"
                                 " caller on standard input and output");
  }
  if (settings.fossil && answer != kFossilAnswer) {
    TellOfUnopenedLine(door, "/FD: the caller's line (standard input and output) is not open");
    throw ProgramEnd{{EndReason::kNoFossil}};
  }
}

}  // namespace

void OpenPort(Door& door) {
  OpenAndCheckFossil(door);
  door.line().EnableCarrierEvent(true);
}

bool ReopenIdlePort(Door& door) {
  Line& line = door.line();
  line.EnableCarrierEvent(false);
  line.Close();
  door.Delay(2);
  OpenAndCheckFossil(door);
  if (line.NoCarrier()) return false;
  line.EnableCarrierEvent(true);
  return true;
}

}  // namespace vistrels
