// DoorInit: the command line, the door configuration, the drop file or the
// local defaults, the status line and the port; DetectAnsi.
#include "door/door_init.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/error_reporter.h"
#include "display/status_line.h"
#include "door/call_end.h"
#include "door/door_server_call.h"
#include "door/drop_file_choice.h"
#include "door/monitor_link.h"
#include "door/node_claim.h"
#include "door/start_refusal.h"
#include "dropfiles/caller_record.h"
#include "files/files.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace vistrels {
namespace {

std::string TwoDigits(int value) {
  std::string text = std::to_string(value % 100);
  return text.size() < 2 ? "0" + text : text;
}

// The old tail's switches, as the settings read them.
void TakeCommandTail(Door& door) {
  const OldTail& tail = door.settings.tail;
  door.config.fossil = tail.fossil;
  door.config.irq = tail.irq;
}

void FillLocalCallDefaults(Door& door) {
  CallerRecord& caller = door.caller;
  LocalTime now = door.clock().Now();
  caller.user_name = caller.first_name = "SysOp";
  caller.time_allowed = 999;
  caller.times_on = 1;
  door.config.bbs_program_name = "Local";
  caller.com_port = 1;
  caller.local_flag = true;
  caller.node_number = 1;
  caller.display_flag = true;
  caller.logon_time = TimeText(now).substr(0, 5);
  caller.logon_minute = MinuteOfDay(now);
  caller.last_call_date = TwoDigits(now.month) + TwoDigits(now.day) + TwoDigits(now.year);
  caller.baud_rate = caller.carried.port_rate = "LOCAL";
  caller.ansi_flag = caller.colour_flag = true;
}

CallEnd NoConfigurationFile(Door& door) {
  ShowErrorBanner(door.out);
  door.screen().Write("No Configuration file has been specified!");
  door.Delay(3);
  door.Present();
  TellSysop(door.report, "no door configuration file named on the command line (vistrels --help)");
  return {EndReason::kRefused, Failure{ErrorNumber::kBadFileName}};
}

// The configuration file as the settings read it; a file that could not be
// read is reported here, at the step that reads it.
void TakeConfiguration(Door& door) {
  const std::string& given = door.settings.tail.config_path;
  const DoorConfigurationFile& file = *door.settings.configuration;
  door.config.config_name = given;
  door.report.startup = StartupStage{kExitConfiguration, "door configuration " + FullPath(given)};
  if (file.failure) {
    if (!file.failed_at.empty()) door.report.startup->subject = file.failed_at;
    throw *file.failure;
  }
  DoorConfig& config = door.config;
  door.caller.drop_file_path = file.drop_file_path;
  config.drop_file_origin = file.drop_file_origin;
  config.drop_file_as_written = file.drop_file_as_written;
  config.unset_names = file.unset_names;
  config.bbs_program_name = file.bbs_program_name;
  config.sysop_first_name = file.sysop_first_name;
  config.sysop_last_name = file.sysop_last_name;
  door.caller.sysop_name = config.sysop_first_name + " " + config.sysop_last_name;
  config.remaining_lines = file.remaining_lines;
}

// Every node busy: the caller is told on one clear screen when on the BBS's
// connection on standard input and output (a drop file naming another line,
// a COM port or a handle, belongs to a node, and the call has none).
void TurnAwayAllNodesBusy(Door& door) {
  const std::string most = std::to_string(door.settings.max_nodes);
  try {
    if (door.settings.tail.fossil) {
      OpenPort(door);
      // Not asked yet: a door server's callers come on ANSI terminals (the
      // game wants one), where a form feed would not clear the screen.
      door.live.ansi = true;
      ClearScreen(door.out);
      Display(door.out, "All " + most + " nodes are in use.  Please call again later.",
              {.fg = 12, .newline = true});
      door.Delay(3);
    }
  } catch (const ProgramEnd&) {
    // nobody on the line to tell
  }
  RefuseStart(door, kExitNodeBusy, "--node=auto: all " + most + " nodes are busy with other calls",
              ErrorNumber::kFileAlreadyOpen);
}

// --board tags the callers of a drop file from one member board (and a
// LOCAL game, to try a board's space); a tag the call brought itself stays.
void TakeBoardSetting(Door& door) {
  if (door.caller.board_tag.empty()) door.caller.board_tag = door.settings.board_tag;
}

void DeriveFirstName(CallerRecord& caller) {
  size_t blank = caller.user_name.find(' ');
  if (caller.first_name.empty() && blank != std::string::npos)
    caller.first_name = caller.user_name.substr(0, blank);
}

// Whether the call is local, decided once the settings and the drop file are
// both known; everything after reads the caller record's local flag. A LOCAL
// game's defaults say "LOCAL" as their baud rate too.
bool IsLocalCall(const Settings& settings, const CallerRecord& caller) {
  return settings.tail.local_game || caller.baud_rate == "LOCAL";
}

void StartDoor(Door& door) {
  door.report.startup = StartupStage{kExitConfiguration, ""};
  LocalTime now = door.clock().Now();
  door.caller.time_adjustment = 0;
  door.out.display = DisplayState{};
  door.caller.door_start_minute = MinuteOfDay(now);
  door.out.note.last_key_time = SecondsSinceMidnight(door.clock());
  door.config.line = door.settings.line;
  door.config.trust_graphics = door.settings.trust_graphics;
  TakeCommandTail(door);
  if (door.settings.tail.local_game) {
    FillLocalCallDefaults(door);
  } else {
    if (!door.settings.configuration) throw ProgramEnd{NoConfigurationFile(door)};
    if (door.settings.allocate_node && !AllocateNode(door)) TurnAwayAllNodesBusy(door);
    TakeConfiguration(door);
    if (door.settings.login) {
      // The line carries the caller's login, so it opens first; always stdio.
      door.config.fossil = door.config.door_server = true;
      OpenPort(door);
      TakeDoorServerCaller(door);
    } else {
      ReadChosenDropFile(door);
    }
  }
  TakeBoardSetting(door);
  DeriveFirstName(door.caller);
  door.caller.local_flag = IsLocalCall(door.settings, door.caller);
  door.live = StartingCallState(door.caller);
  DrawStatusLine(door.out);
  door.out.display.row = static_cast<int16_t>(door.screen().CursorRow());
  door.out.display.column = static_cast<int16_t>(door.screen().CursorColumn());
}

// A BBS that knows its caller's terminal says so in the drop file's graphics
// flag (the colour flag the readers fill; a few formats give ANSI itself).
void TakeDropFileGraphicsFlag(CallState& live) { live.ansi = live.ansi || live.colour; }

// "row;column" of a cursor report, with room to spare: a longer reply is no
// cursor report, and is read no further.
constexpr size_t kLongestReport = 32;

// Reads the rest of the terminal's cursor report after its "[", so that
// none of it arrives later as the caller's typing; returns it without the
// final "R" ("row;column").
std::string ReadReplyRest(Door& door, double deadline) {
  Line& line = door.line();
  std::string rest;
  while (TimeOfDay(door.clock()) < deadline) {
    while (line.CharWaiting()) {
      int byte = line.ReadChar();
      if (byte == 'R' || rest.size() == kLongestReport) return rest;
      rest += static_cast<char>(byte);
    }
    door.wait.WaitForInput(0.05);
  }
  return rest;
}

// The probe for the automatic character set: one character two bytes long
// in UTF-8 from the line's start, so the cursor lands in column 2 on a
// UTF-8 terminal and in column 3 on a CP437 one (both bytes lie above the
// C1 controls, so an 8-bit terminal shows them too).
constexpr std::string_view kCharsetProbe = "\r\xc3\xa9";

CallerCharset CharsetFromReport(const std::string& row_and_column) {
  size_t semicolon = row_and_column.find(';');
  if (semicolon == std::string::npos) return CallerCharset::kCp437;
  bool column_two = LeadingNumber(row_and_column.substr(semicolon + 1)) == 2;
  return column_two ? CallerCharset::kUtf8 : CallerCharset::kCp437;
}

void SettleCharset(Door& door, CallerCharset charset) {
  door.config.line.charset =
      charset == CallerCharset::kUtf8 ? CharsetChoice::kUtf8 : CharsetChoice::kCp437;
  door.line().SetCharset(charset);
}

// A local call is played at the terminal the door was started from; with
// none (started from cron, say) nobody could play, and the start is refused
// at once rather than waiting for ever.
void TakeLocalTerminal(Door& door) {
  if (!door.out.terminal && door.call.open_local_terminal)
    door.out.terminal = door.call.open_local_terminal();
  if (door.out.terminal) return;
  RefuseStart(door, kExitLine,
              std::string(door.settings.tail.local_game ? "LOCAL" : "a local call") +
                  ": no terminal to play on; a BBS starts the door for its caller with /FD",
              ErrorNumber::kDeviceUnavailable);
}

}  // namespace

void DoorInit(Door& door) {
  StartDoor(door);
  if (door.caller.local_flag) {
    TakeLocalTerminal(door);
    if (!door.settings.tail.local_game) ClaimNode(door);
    return;
  }
  if (!door.config.door_server) OpenPort(door);  // a door server's call opened it for its login
  ClaimNode(door);
  OfferToMonitors(door);
}

void DetectAnsi(Door& door) {
  if (door.caller.local_flag) {
    door.live.ansi = true;
    return;
  }
  bool ask_charset = door.config.line.charset == CharsetChoice::kAuto;
  if (door.config.trust_graphics) {
    TakeDropFileGraphicsFlag(door.live);
    if (!ask_charset) return;  // an automatic character set still asks the terminal
  }
  Line& line = door.line();
  line.PurgeInput();
  line.Send(ask_charset ? kCharsetProbe : " ");
  line.Send(door.out.display.escape + "[6n");
  line.Flush();
  const double start = TimeOfDay(door.clock());
  const double wait = door.call.ansi_reply_wait;
  for (;;) {
    while (line.CharWaiting()) {
      if (line.ReadChar() != '[') continue;
      door.live.ansi = true;
      std::string report = ReadReplyRest(door, TimeOfDay(door.clock()) + 0.5);
      line.PurgeInput();
      if (ask_charset) SettleCharset(door, CharsetFromReport(report));
      return;
    }
    double elapsed = SecondsBetween(start, TimeOfDay(door.clock()));
    if (elapsed >= wait) break;
    door.wait.WaitForInput(std::min(wait - elapsed, 0.1));
  }
  if (ask_charset) SettleCharset(door, CallerCharset::kCp437);
}

}  // namespace vistrels
