// The error reporter: the error banner, the "TREVANE.ERR" log line, and the
// sysop's one-line report of a failed start-up on standard error.
#pragma once
#include <string>
#include <string_view>

#include "display/exit_report.h"
#include "display/output.h"

namespace vistrels {

/// The name shown for an error code ("File not found", ..., "Undefined error").
std::string ErrorName(int code);

/// The error log line (without its line end) for a failure at a moment.
std::string ErrorLogLine(int code, int line, const LocalTime& when);

/// Clears the local screen with a bell, draws "ERROR!" in blinking block
/// letters at row 8, column 20 and leaves the cursor at row 20, column 20
/// for the message.
void ShowErrorBanner(Output& out);

/// Appends a line about a fault the door mended by itself to "TREVANE.ERR"
/// ("Trevane: " text " ON " date " AT " time); the program goes on. A log that
/// cannot be written is let go.
void LogNotice(const Clock& clock, std::string_view text);

/// Shows the failure on the local screen, appends it to "TREVANE.ERR" and
/// ends the program (throws ProgramEnd). Nothing goes to the caller. While
/// the door starts it also tells the sysop ("vistrels: SUBJECT: NAME (error
/// N)") and sets the start-up stage's exit status.
[[noreturn]] void ReportError(Output& out, ExitReport& report, int code, int line);

/// Writes "vistrels: " + text for the sysop on standard error.
void TellSysop(const ExitReport& report, const std::string& text);

/// Ends a start-up that failed after its own screen: appends the code to the
/// log, tells the sysop the text and exits with the stage's status.
[[noreturn]] void EndFailedStartup(const Clock& clock, ExitReport& report, int code,
                                   const std::string& text);

}  // namespace vistrels
