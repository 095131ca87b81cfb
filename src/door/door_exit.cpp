// DoorExit, the one way out of a call (goodbye texts, the drop file written
// back, the port closed), and the door core's error trap.
#include "door/door_exit.h"

#include <string>

#include "display/display.h"
#include "display/error_reporter.h"
#include "dropfiles/drop_file.h"
#include "platform/errors.h"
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

void ShowWriteBackFailure(Door& door) {
  ShowErrorBanner(door.out);
  door.screen().Write("Error writing System File!!");
  door.Delay(4);
}

void WriteBack(Door& door) {
  try {
    if (!WriteDropFile(door.caller, door.live, door.clock().Now())) ShowWriteBackFailure(door);
  } catch (const RuntimeError& failure) {
    ReportError(door.out, door.report, failure.code, failure.line);
  }
}

}  // namespace

void DoorExit(Door& door, Goodbye goodbye) {
  door.config.remaining_lines.reset();
  if (door.settings.tail.local_game) {  // no drop file to write back
    door.screen().Write("\r\nReturning you to DOS");
  } else {
    if (goodbye == Goodbye::kShow) ShowGoodbye(door);
    WriteBack(door);
    if (!door.caller.local_flag) door.line().Close();
  }
  door.Present();
  throw ProgramEnd{};
}

void DoorCoreFailure(Door& door, int code, int line) {
  door.screen().ClearWindow();
  ReportError(door.out, door.report, code, line);
}

}  // namespace vistrels
