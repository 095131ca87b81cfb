// The error reporter: the error banner, a failure shown on the local screen
// and its "TREVANE.ERR" log line, and the sysop's line on standard error.
#pragma once
#include <string>
#include <string_view>

#include "display/exit_report.h"
#include "display/output.h"
#include "platform/errors.h"

namespace vistrels {

/// The error log line (without its line end) for a failure at a moment.
std::string ErrorLogLine(const Failure& failure, const LocalTime& when);

/// Clears the local screen with a bell, draws "ERROR!" in blinking block
/// letters at row 8, column 20 and leaves the cursor at row 20, column 20
/// for the message.
void ShowErrorBanner(Output& out);

/// Appends a line about a fault the door mended by itself to "TREVANE.ERR"
/// ("Trevane: " text " ON " date " AT " time); the program goes on. A log that
/// cannot be written is let go.
void LogNotice(const Clock& clock, std::string_view text);

/// Appends the failure's line to "TREVANE.ERR" and after it the failure in
/// words (with the start-up stage's subject), which also goes to the system
/// log; a log that cannot be written is let go.
void LogFailure(const Clock& clock, const ExitReport& report, const Failure& failure);

/// Shows the failure on the local screen for two seconds (a local key cuts
/// it short) and logs it. While the door starts the caller is first told
/// that it could not (no more), and the sysop
/// ("vistrels: SUBJECT: NAME (error N)").
void ReportFailure(Output& out, const ExitReport& report, const Failure& failure);

/// What begins each of the sysop's lines on standard error.
inline constexpr std::string_view kSysopLinePrefix = "vistrels: ";

/// Writes "vistrels: " + text for the sysop on standard error.
void TellSysop(const ExitReport& report, const std::string& text);

/// Tells the caller, at once, that the door could not start: on the line
/// when it is open, else through the report's hook.
void TellCallerStartFailed(Output& out, const ExitReport& report);

}  // namespace vistrels
