// The output side of a door run, all that drawing needs: the caller's line,
// the sysop's screen and terminal, the monitors, the caller's view and the
// position of the next output.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dropfiles/call_state.h"
#include "dropfiles/caller_record.h"
#include "line/line.h"
#include "monitor/sysop_monitor.h"
#include "platform/clock.h"
#include "platform/sysop_terminal.h"
#include "terminal/console_device.h"
#include "terminal/pc_screen.h"

namespace vistrels {

/// The devices the output goes to; real ones in main, fakes in tests.
struct OutputDevices {
  Line& line;
  PcScreen& screen;
  SysopTerminal* terminal;  // nullptr: headless, no local keys
  Clock& clock;
  SysopMonitor* monitor = nullptr;  // nullptr: the call is not offered to monitors
};

/// The three strings the game sets before the door starts.
struct DoorIdentity {
  std::string title;
  std::string base_name;
  std::string version;
};

/// The two pages of the sysop's status rows: the call, or the key help.
enum class StatusPage { kCall, kHelp };

/// Current position of the next output, the markup switch and the status
/// rows' page.
struct DisplayState {
  int16_t row = 1;               // 1-23 after every Display
  int16_t column = 1;            // 1-80 after every Display
  bool markup_suppress = false;  // the next Display takes its text as it is
  std::string escape = "\x1b";
  std::string line_end = "\r\n";
  /// The input side sets it: the last input text was a lone CR, after which
  /// the caller's screen is not scrolled once more at the bottom row.
  bool lone_cr_input = false;
  StatusPage status_page = StatusPage::kCall;
};

/// What the sysop's monitors list beside the call; the door keeps it up to
/// date and every Present publishes it.
struct CallNote {
  std::string activity;       // what the caller is doing ("At the main menu", ...)
  bool chatting = false;      // the sysop is chatting with the caller
  int32_t last_key_time = 0;  // seconds since midnight
};

/// The output side of one door run.
struct Output {
  Output(OutputDevices devices, const CallerRecord& caller, CallState& live,
         const DoorIdentity& identity);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  /// The caller's terminal as the door keeps it: 80 x 24.
  static constexpr int kCallerRows = 24;

  Line& line;
  PcScreen& screen;
  SysopTerminal* terminal;
  Clock& clock;
  SysopMonitor* monitor;
  /// The caller as read: name, speed, node, the local flag.
  const CallerRecord& caller;
  /// The call's live state: the flags drawing goes by, the time counters the
  /// status line counts and shows.
  CallState& live;
  const DoorIdentity& identity;
  ConsoleDevice console;  // "CONS:", the local ANSI console device
  /// What the caller's terminal shows, kept from every byte sent to it, so
  /// that a chat or shell can give the caller its screen back even while the
  /// local display is off.
  PcScreen caller_view;
  ConsoleDevice caller_console{caller_view};
  DisplayState display;
  CallNote note;

  /// Sends bytes to the caller, keeping the caller's view up to date.
  void SendToCaller(std::string_view bytes);
  /// Brings every screen up to date: the sysop's terminal and monitors with
  /// the PcScreen, the caller's with everything sent so far.
  void Present();
  /// The call as a monitor's list of nodes shows it.
  CallSummary Summary() const;
  /// The door's wait of n seconds, with the sysop's screen shown first.
  void Delay(double seconds);
};

}  // namespace vistrels
