// The one state object of a door run and the platform services it runs on.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dropfiles/caller_record.h"
#include "platform/caller_keys.h"
#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/environment.h"
#include "platform/input_wait.h"
#include "platform/line.h"
#include "platform/line_options.h"
#include "platform/pc_screen.h"
#include "platform/sysop_monitor.h"
#include "platform/sysop_terminal.h"

namespace vistrels {

/// The services the door runs on; real ones in main, fakes in tests.
struct Platform {
  Line& line;
  PcScreen& screen;
  SysopTerminal* terminal;  // nullptr: headless, no local keys
  Clock& clock;
  InputWait& wait;
  Environment& environment;
  SysopMonitor* monitor = nullptr;  // nullptr: the call is not offered to monitors
};

/// Current position of the next output and the markup switch.
struct DisplayState {
  int16_t row = 1;               // 1-23 after every Display
  int16_t column = 1;            // 1-80 after every Display
  bool markup_suppress = false;  // the next Display takes its text as it is
  std::string escape = "\x1b";
  std::string line_end = "\r\n";
};

/// The three strings the game sets before the door starts.
struct DoorIdentity {
  std::string title;
  std::string base_name;
  std::string version;
};

/// The state of DoorInput that outlives one call.
struct InputState {
  std::string text;           // the input text; "-1" after a time-out
  int32_t last_key_time = 0;  // seconds since midnight
  bool no_newline = false;    // the next input ends without a new line
  int16_t keyboard_timeout = 0;
  /// The caller's bytes as keys; a sequence split between two inputs is
  /// still read as one key.
  CallerKeyDecoder caller_keys;
};

/// What the command line and the door configuration file set.
struct DoorConfig {
  std::string command_tail;
  std::string config_path;
  /// The configuration path as the command line gave it (letter case kept).
  std::string config_name;
  bool fossil = false;  // the call is on the BBS's connection (/FD), not a COM port
  int16_t irq = 0;
  /// Telnet and the caller's character set: the environment's values, which
  /// the command line may override. DetectAnsi settles kAuto.
  LineOptions line;
  /// Take the drop file's graphics flag instead of probing the terminal.
  bool trust_graphics = false;
  /// Where the drop-file path came from, to name it to the sysop
  /// ("door.cfg line 1"), and the %NAME% tokens in it that were not set.
  std::string drop_file_origin;
  std::vector<std::string> unset_names;
  std::string bbs_program_name;
  std::string sysop_first_name, sysop_last_name;
  /// The configuration file's lines after the door's own, for the game's
  /// option lines; nullopt when the file was not opened (a local call).
  std::optional<std::vector<std::string>> remaining_lines;
};

/// The program's exit status: 0 for every call that ran, however it ended;
/// the others name what stopped the door before the call could start.
enum ExitStatus : int {
  kExitCallRan = 0,
  kExitConfiguration = 1,  // none named, missing, short, line 1 no known drop file
  kExitCommandLine = 2,    // an option or a setting not understood
  kExitDropFile = 3,       // the drop file missing, unreadable or refused
  kExitGameFiles = 4,      // data.inf or wexlan.usr
  kExitLine = 5,           // the caller's line could not be opened
};

/// While the door starts: what it is reading, named in the sysop's one-line
/// report of a failure, and the exit status such a failure gives.
struct StartupStage {
  ExitStatus status;
  std::string subject;  // "door.cfg line 1: drop file /bbs/node1/DOOR.SYS"
};

/// The two pages of the sysop's status rows: the call, or the key help.
enum class StatusPage { kCall, kHelp };

/// Sysop-side switches.
struct SysopState {
  bool chat = false;
  StatusPage status_page = StatusPage::kCall;
};

/// The one state object of a door run.
struct Door {
  explicit Door(Platform platform) : platform(platform), console(platform.screen) {
    caller_view.SetWindow(1, kCallerRows);
  }
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  /// The caller's terminal as the door keeps it: 80 x 24.
  static constexpr int kCallerRows = 24;

  Platform platform;
  ConsoleDevice console;  // "CONS:", the local ANSI console device
  /// What the caller's terminal shows, kept from every byte sent to it, so
  /// that a chat or shell can give the caller its screen back even while the
  /// local display is off.
  PcScreen caller_view;
  ConsoleDevice caller_console{caller_view};
  CallerRecord caller;
  DisplayState display;
  DoorIdentity identity;
  InputState input;
  DoorConfig config;
  SysopState sysop;
  /// The plain top-ten bulletin's path, as the data file's first line gave it.
  std::string plain_bulletin_path;
  /// Seconds DetectAnsi waits for the terminal's reply.
  double ansi_reply_wait = 2.0;
  /// Opens the terminal the door was started from, for a call that turns out
  /// local with no sysop terminal named; nullptr when there is none.
  std::function<SysopTerminal*()> open_local_terminal;
  /// What the caller is doing, for the sysop's monitors ("Main menu", ...).
  std::string activity;
  /// Set while the door starts; empty once the call runs.
  std::optional<StartupStage> startup;
  /// The status the program exits with.
  ExitStatus exit_status = kExitCallRan;
  /// Writes one line (without its end) for the sysop on standard error;
  /// unset: nowhere.
  std::function<void(const std::string&)> tell_sysop;
  /// True once the process has been told to end the call (the BBS's hang-up
  /// or termination signal), in a local call too; unset: never.
  std::function<bool()> end_signalled;

  Line& line() { return platform.line; }
  /// Sends bytes to the caller, keeping the caller's view up to date.
  void SendToCaller(std::string_view bytes) {
    platform.line.Send(bytes);
    caller_console.Write(bytes);
  }
  PcScreen& screen() { return platform.screen; }
  Clock& clock() { return platform.clock; }

  /// Brings every screen up to date: the sysop's terminal and monitors with
  /// the PcScreen, the caller's with everything sent so far.
  void Present() {
    platform.line.Flush();
    if (platform.terminal) platform.terminal->Render(platform.screen);
    if (platform.monitor) platform.monitor->Publish(platform.screen, Summary());
  }
  /// The call as a monitor's list of nodes shows it.
  CallSummary Summary() const {
    int32_t idle = SecondsSinceMidnight(platform.clock) - input.last_key_time;
    if (idle < 0) idle += 86400;  // the last key was before midnight
    return {.node = caller.node_number,
            .caller = caller.user_name,
            .time_left = caller.time_left,
            .activity = sysop.chat ? "Chatting with the sysop" : activity,
            .idle_seconds = idle};
  }
  /// The door's wait of n seconds, with the sysop's screen shown first.
  void Delay(double seconds) {
    Present();
    platform.clock.Delay(seconds);
  }
};

}  // namespace vistrels
