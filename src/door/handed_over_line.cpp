// Checking the descriptor a drop file names before the call goes on it.
#include "door/handed_over_line.h"

#include <string>

#include "display/error_reporter.h"
#include "line/descriptor_kind.h"

namespace vistrels {
namespace {

const char* KindName(DescriptorKind kind) {
  switch (kind) {
    case DescriptorKind::kNone: return "no open descriptor";
    case DescriptorKind::kSocket: return "a socket";
    case DescriptorKind::kTerminal: return "a terminal";
    case DescriptorKind::kOther: return "neither a socket nor a terminal";
  }
  return "";
}

// Ends no call: the descriptor becomes -1, the notice records the reason, and control returns to
// the caller as usual.
void FallBackToStandardIo(Door& door, const std::string& why) {
  door.caller.handed_over_descriptor = -1;
  LogNotice(door.clock(), "DOOR32.SYS: " + why + "; the call is on standard input and output");
}

}  // namespace

void TakeHandedOverLine(Door& door) {
  CallerRecord& caller = door.caller;
  HandedOverLine line = caller.handed_over_line;
  // With no line handed over, the descriptor, the baud rate and the fossil setting all stay as
  // they were.
  if (line == HandedOverLine::kNone) return;
  if (line == HandedOverLine::kLocal) {
    caller.handed_over_descriptor = -1;
    // A fossil setting made before this point keeps the baud rate already in the record.
    if (!door.config.fossil) caller.baud_rate = "LOCAL";
    return;
  }
  // Set ahead of the checks below, so it holds even when the descriptor is then given up.
  door.config.fossil = true;
  if (line == HandedOverLine::kUnknown) {
    FallBackToStandardIo(door, "comm type unknown");
    return;
  }
  bool serial = line == HandedOverLine::kSerial;
  DescriptorKind wanted = serial ? DescriptorKind::kTerminal : DescriptorKind::kSocket;
  int32_t fd = caller.handed_over_descriptor;
  DescriptorKind found = KindOfDescriptor(fd);
  // A match leaves the descriptor in place. A telnet handle 5 that is a terminal becomes -1,
  // logged as "telnet handle 5 is a terminal".
  if (found == wanted) return;
  FallBackToStandardIo(door, std::string(serial ? "serial" : "telnet") + " handle " +
                                 std::to_string(fd) + " is " + KindName(found));
}

}  // namespace vistrels
