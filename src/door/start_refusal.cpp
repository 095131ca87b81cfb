// A start the door refuses before the call begins.
#include "door/start_refusal.h"

#include "display/error_reporter.h"
#include "door/call_end.h"

namespace vistrels {

void RefuseStart(Door& door, ExitStatus status, const std::string& told, ErrorNumber logged) {
  door.report.startup = StartupStage{status, ""};
  TellSysop(door.report, told);
  throw ProgramEnd{{EndReason::kRefused, Failure{logged}}};
}

}  // namespace vistrels
