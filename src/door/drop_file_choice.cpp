// Choosing the drop-file reader by the configured name, and the screens of
// a drop file that cannot be read.
#include "door/drop_file_choice.h"

#include <string>

#include "display/error_reporter.h"
#include "dropfiles/drop_file_registry.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace vistrels {
namespace {

[[noreturn]] void UnknownDropFile(Door& door) {
  PcScreen& screen = door.screen();
  screen.Bell();
  screen.Write(
      "\r\nConfiguration error!  You must specify the path to one of the following:\r\n"
      "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,\r\n"
      "DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, or TRIBBS.SYS.\r\n");
  door.Delay(3);
  throw ProgramEnd{};
}

[[noreturn]] void DropFileNotFound(Door& door, int location) {
  PcScreen& screen = door.screen();
  screen.ClearWindow();
  screen.Bell();
  screen.MoveCursor(19, 20);
  screen.SetTextColour(12, 0);
  screen.Write("Error reading System File!!");
  screen.SetTextColour(15, 0);
  door.Delay(3);
  ReportError(door, 53, location);
}

[[noreturn]] void ReaderEndsProgram(Door& door, const DropFileEndsProgram& end) {
  if (!end.message.empty()) {
    door.screen().Bell();
    door.screen().Write(end.message.c_str());
    door.Delay(end.pause_seconds);
  }
  door.Present();
  throw ProgramEnd{};
}

}  // namespace

void ReadChosenDropFile(Door& door) {
  CallerRecord& caller = door.caller;
  const DropFileFormatRow* format = FormatForPath(caller.drop_file_path);
  if (!format) UnknownDropFile(door);
  std::optional<std::vector<std::string>>& lines = door.config.remaining_lines;
  DropFileContext context{door.clock().Now(), door.platform.environment, lines ? &*lines : nullptr};
  try {
    format->functions.read(*format, caller, context);
  } catch (const DropFileMissing& missing) {
    DropFileNotFound(door, missing.location);
  } catch (const DropFileEndsProgram& end) {
    ReaderEndsProgram(door, end);
  } catch (const RuntimeError& failure) {
    ReportError(door, failure.code, failure.line);
  }
}

}  // namespace vistrels
