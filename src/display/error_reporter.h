#pragma once
#include <string>
#include <string_view>

#include "display/door_state.h"

namespace vistrels {

/// The name shown for an error code ("File not found", ..., "Undefined error").
std::string ErrorName(int code);

/// The error log line (without its line end) for a failure at a moment.
std::string ErrorLogLine(int code, int line, const LocalTime& when);

/// Clears the local screen with a bell, draws "ERROR!" in blinking block
/// letters at row 8, column 20 and leaves the cursor at row 20, column 20
/// for the message.
void ShowErrorBanner(Door& door);

/// Appends a line about a fault the door mended by itself to "TREVANE.ERR"
/// ("Trevane: " text " ON " date " AT " time); the program goes on. A log that
/// cannot be written is let go.
void LogNotice(Door& door, std::string_view text);

/// Shows the failure on the local screen, appends it to "TREVANE.ERR" and
/// ends the program (throws ProgramEnd). Nothing goes to the caller.
[[noreturn]] void ReportError(Door& door, int code, int line);

}  // namespace vistrels
