// Opening the caller's port at start-up (with the FOSSIL check) and the
// idle re-open.
#include <string>

#include "display/error_reporter.h"
#include "door/call_end.h"
#include "door/door_init.h"
#include "door/idle_reopen.h"
#include "door/start_refusal.h"
#include "line/serial_line.h"

namespace vistrels {
namespace {

PortSettings PortToOpen(const Door& door) {
  const DoorConfig& config = door.config;
  return {door.caller.com_port,
          config.fossil,
          config.irq,
          config.line.telnet,
          door.caller.handed_over_descriptor,
          config.line.protocol,
          config.door_server};
}

// The BBS's connection as the sysop knows it.
std::string FossilLineName(const PortSettings& settings) {
  if (settings.descriptor >= 0) return "descriptor " + std::to_string(settings.descriptor);
  return "standard input and output";
}

// Opens the port; a FOSSIL open that gets no driver answer ends the call.
// At start-up that is no caller's line: the sysop hears of it, it is logged
// and the drop file is left alone.
void OpenAndCheckFossil(Door& door) {
  const PortSettings settings = PortToOpen(door);
  // An automatic choice speaks CP437 until the caller's terminal has told.
  bool utf8 = door.config.line.charset == CharsetChoice::kUtf8;
  door.line().SetCharset(utf8 ? CallerCharset::kUtf8 : CallerCharset::kCp437);
  int answer = door.line().Open(settings);
  if (!settings.fossil || answer == kFossilAnswer) return;
  if (!door.report.startup) throw ProgramEnd{{EndReason::kNoFossil}};
  door.report.startup = StartupStage{kExitLine, ""};
  TellSysop(door.report, "/FD: the caller's line (" + FossilLineName(settings) + ") is not open");
  throw ProgramEnd{{EndReason::kNoFossil, Failure{ErrorNumber::kDeviceUnavailable}}};
}

// A line open with no carrier at once has nobody on it (/dev/null, an end
// of input, a COM port whose modem has no call): the start is refused.
void RefuseLineWithoutCaller(Door& door) {
  if (!door.line().NoCarrier()) return;
  const PortSettings settings = PortToOpen(door);
  std::string told;
  if (settings.fossil) {
    told = "/FD: nobody on the caller's line (" + FossilLineName(settings) +
           "): /dev/null or at its end";
  } else {
    std::string device = SerialDevicePath(settings.com_port, door.settings.port.com_devices);
    told = "COM" + std::to_string(settings.com_port) + " (" + device +
           ") cannot be opened or has no carrier; a BBS that hands the caller over on a pty or"
           " a socket wants /FD (the caller on standard input and output)";
  }
  RefuseStart(door, kExitLine, told, ErrorNumber::kDeviceUnavailable);
}

}  // namespace

void OpenPort(Door& door) {
  OpenAndCheckFossil(door);
  RefuseLineWithoutCaller(door);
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
