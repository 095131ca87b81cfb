// The one way out of a call: the words each end shows, then the points, the
// drop file's write-back, the line, the screens and the exit status.
#include "door/door_exit.h"

#include <string>

#include "display/display.h"
#include "display/error_reporter.h"
#include "dropfiles/drop_file.h"
#include "files/files.h"
#include "platform/rounding.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// (80 - length of t) / 2, halves to the even neighbour, t cut to 78.
std::string GoodbyeIndent(const std::string& t) {
  size_t length = t.size() > 78 ? 78 : t.size();
  double indent = RoundHalfToEven((80.0 - static_cast<double>(length)) / 2.0);
  return std::string(static_cast<size_t>(indent), ' ');
}

void ShowGoodbye(Door& door) {
  bool ansi = door.live.ansi;
  const std::string& title = door.identity.title;
  std::string bbs = Trim(door.config.bbs_program_name);
  NewLines(door.out, 1);
  std::string thanks = "Thank you for using ^" + title + "^";
  if (!ansi) thanks = GoodbyeIndent("Thank you for using " + title) + thanks;
  Display(door.out, thanks, {.fg = 14, .newline = true, .centre = ansi, .markup = true});
  NewLines(door.out, 1);
  std::string wait = "Please wait while |" + bbs + "| reloads.";
  if (!ansi) wait = GoodbyeIndent("Please wait while " + bbs + " RELOADS.") + wait;
  Display(door.out, wait, {.fg = 11, .centre = ansi, .markup = true});
  Display(door.out, " ", {.newline = true});
}

std::string KeyboardTimeoutMessage(int timeout_seconds) {
  return "Keyboard timeout after " + std::to_string(timeout_seconds / 60) + "." +
         std::to_string(timeout_seconds % 60 * 100 / 60) + " minutes . . .";
}

void ShowKeyboardTimeout(Door& door) {
  NewLines(door.out, 2);
  Display(door.out, KeyboardTimeoutMessage(door.input.keyboard_timeout),
          {.fg = 12, .beep = true, .newline = true, .centre = true});
  door.Delay(3);
}

void ShowTimeUsedUp(Door& door) {
  NewLines(door.out, 1);
  Display(door.out, "Sorry, but your time has expired!",
          {.fg = 12, .beep = true, .newline = true, .centre = true});
}

void ShowCarrierLost(Door& door) {
  if (!door.live.local_display) return;
  ClearScreen(door.out);
  PcScreen& screen = door.screen();
  screen.MoveCursor(10, 20);
  screen.SetTextColour(12, 0);
  screen.Write("Carrier lost ...");
  screen.SetTextColour(11, 0);
  screen.Write((" Loading " + door.config.bbs_program_name + "\r\n").c_str());
}

void ShowNoFossil(Door& door) {
  ClearScreen(door.out);
  Display(door.out, "Fossil driver not initialized!",
          {.fg = 12, .blink = true, .row = 10, .column = 1, .newline = true, .centre = true});
  door.Delay(5);
}

bool LocalCall(const Door& door) { return door.settings.tail.local_game; }

// The drop file is named to the sysop as written, not as the door opened it.
void NameAsWritten(const Door& door, Failure& failure) {
  const std::string& written = door.config.drop_file_as_written;
  if (!written.empty() && failure.file == FullPath(door.caller.drop_file_path))
    failure.file = FullPath(written);
}

// A failure or a refusal has said its own words; every other end says what
// ended the call, then goodbye (a hang-up skips the goodbye texts).
void SayFarewell(Door& door, const CallEnd& end) {
  switch (end.reason) {
    case EndReason::kFailure: {
      Failure failure = *end.failure;
      NameAsWritten(door, failure);
      ReportFailure(door.out, door.report, failure);
      return;
    }
    case EndReason::kRefused:
      if (end.failure) LogFailure(door.clock(), door.report, *end.failure);
      TellCallerStartFailed(door.out, door.report);
      return;
    case EndReason::kKeyboardTimeOut: ShowKeyboardTimeout(door); break;
    case EndReason::kTimeUsedUp: ShowTimeUsedUp(door); break;
    case EndReason::kNoFossil:
      ShowNoFossil(door);
      if (end.failure) LogFailure(door.clock(), door.report, *end.failure);
      break;
    case EndReason::kHangUp:
    case EndReason::kSignal: ShowCarrierLost(door); break;
    case EndReason::kQuit:
    case EndReason::kSysopKick: break;
  }
  if (LocalCall(door)) {
    door.screen().Write("\r\nReturning you to DOS");
  } else if (end.reason != EndReason::kHangUp && end.reason != EndReason::kSignal) {
    ShowGoodbye(door);
  }
}

void ShowWriteBackFailure(Door& door) {
  ShowErrorBanner(door.out);
  door.screen().Write("Error writing System File!!");
  door.Delay(4);
}

// A start-up that failed, was refused or found no caller's line: no call
// ran.
bool EndedBeforeTheCall(const Door& door, const CallEnd& end) {
  if (end.reason == EndReason::kRefused) return true;
  bool start_failed = end.reason == EndReason::kFailure || end.reason == EndReason::kNoFossil;
  return start_failed && door.report.startup;
}

// The drop file goes back after every end of a call that ran; an end before
// the call leaves the BBS's file as it was.
bool WritesBack(const Door& door, const CallEnd& end) {
  return !LocalCall(door) && !door.config.door_server && !EndedBeforeTheCall(door, end);
}

// Runs one exit step; a failure is shown and logged, and the way out goes on.
// Returns false when the step failed.
template <typename Step>
bool RunStep(Door& door, const Step& step) {
  try {
    step();
    return true;
  } catch (RuntimeError& error) {
    NameAsWritten(door, error.failure);
    ReportFailure(door.out, door.report, error.failure);
    return false;
  }
}

// An end before the call, or a step failing while the door starts, gives
// the stage's status; a call that ran and met a failure, or left a file not
// written back, exits with its own.
void SetExitStatus(Door& door, const CallEnd& end, bool step_failed) {
  bool failed = end.reason == EndReason::kFailure || EndedBeforeTheCall(door, end);
  if (!failed && !step_failed) return;
  if (door.report.startup) {
    door.report.exit_status = door.report.startup->status;
  } else if (end.reason != EndReason::kRefused || step_failed) {
    door.report.exit_status = kExitCallFailed;
  }
}

}  // namespace

ExitStatus FinishCall(Door& door, const CallEnd& end, const SavePoints& save_points) {
  door.config.remaining_lines.reset();
  SayFarewell(door, end);
  bool step_failed = !RunStep(door, save_points);
  if (WritesBack(door, end)) {
    step_failed |= !RunStep(door, [&] {
      if (!WriteDropFile(door.caller, door.live, door.clock().Now())) ShowWriteBackFailure(door);
    });
  }
  if (!LocalCall(door) && !door.caller.local_flag) door.line().Close();
  door.Present();
  SetExitStatus(door, end, step_failed);
  return door.report.exit_status;
}

}  // namespace vistrels
