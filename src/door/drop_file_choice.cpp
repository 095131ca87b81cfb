// Choosing the drop-file reader by the configured name, the screens of a
// drop file that cannot be read, and the sysop's line for each.
#include "door/drop_file_choice.h"

#include <string>

#include "display/error_reporter.h"
#include "door/call_end.h"
#include "door/handed_over_line.h"
#include "dropfiles/drop_file_registry.h"
#include "dropfiles/name_rules.h"
#include "files/files.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// The node setting (--node) numbers a call whose drop file names no node;
// a node the door took itself numbers every call.
void TakeNodeSetting(Door& door, bool drop_file_gave_node) {
  if (door.config.allocated_node) {
    door.caller.node_number = *door.config.allocated_node;
    return;
  }
  if (!door.settings.node || drop_file_gave_node) return;
  door.caller.node_number = *door.settings.node;
}

// The drop file as the sysop wrote it; another file (one it leads to) as found.
std::string SysopsName(const Door& door, const std::string& path) {
  bool drop_file = path == door.caller.drop_file_path && !door.config.drop_file_as_written.empty();
  return drop_file ? door.config.drop_file_as_written : path;
}

// What the sysop is told names the file and where its name came from.
std::string DropFileSubject(const Door& door, const std::string& path) {
  std::string subject =
      door.config.drop_file_origin + ": drop file " + FullPath(SysopsName(door, path));
  const std::vector<std::string>& unset = door.config.unset_names;
  for (size_t i = 0; i < unset.size(); ++i)
    subject += (i ? ", " : " (not set: ") + unset[i] + (i + 1 == unset.size() ? ")" : "");
  return subject;
}

// The names the door knows, as the screen of an unknown drop file lists
// them: the first five on a line, the others on the next, the last after "or".
std::string KnownNamesText() {
  constexpr size_t kNamesOnFirstLine = 5;
  const std::vector<std::string_view> names = NamesAsListed();
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    if (last) text += "or ";
    text += names[i];
    text += last ? ".\r\n" : i + 1 == kNamesOnFirstLine ? ",\r\n" : ", ";
  }
  return text;
}

CallEnd UnknownDropFile(Door& door) {
  PcScreen& screen = door.screen();
  screen.Bell();
  const std::string text =
      "\r\nConfiguration error!  You must specify the path to one of the following:\r\n" +
      KnownNamesText();
  screen.Write(text.c_str());
  door.Delay(3);
  door.Present();
  TellSysop(door.report, door.config.drop_file_origin + ": no drop file of a known kind: " +
                             FullPath(SysopsName(door, door.caller.drop_file_path)));
  return {EndReason::kRefused, Failure{ErrorNumber::kBadFileName}};
}

RuntimeError DropFileNotFound(Door& door, const DropFileMissing& missing) {
  PcScreen& screen = door.screen();
  screen.ClearWindow();
  screen.Bell();
  screen.MoveCursor(19, 20);
  screen.SetTextColour(12, 0);
  screen.Write("Error reading System File!!");
  screen.SetTextColour(15, 0);
  door.Delay(3);
  std::string path = missing.path.empty() ? door.caller.drop_file_path : missing.path;
  door.report.startup->subject = DropFileSubject(door, path);
  RuntimeError failure = MissingFileError(path);
  failure.failure.line = missing.location;
  return failure;
}

CallEnd ReaderEndsProgram(Door& door, const DropFileEndsProgram& end) {
  if (!end.message.empty()) {
    door.screen().Bell();
    door.screen().Write(end.message.c_str());
    door.Delay(end.pause_seconds);
  }
  door.Present();
  TellSysop(door.report, door.report.startup->subject + ": " +
                             (end.message.empty() ? "no connect speed in it" : end.message));
  return {EndReason::kRefused};
}

}  // namespace

void ReadChosenDropFile(Door& door) {
  CallerRecord& caller = door.caller;
  const DropFileFormatRow* format = FormatForPath(caller.drop_file_path);
  if (!format) throw ProgramEnd{UnknownDropFile(door)};
  door.report.startup = StartupStage{kExitDropFile, DropFileSubject(door, caller.drop_file_path)};
  std::optional<std::vector<std::string>>& lines = door.config.remaining_lines;
  DropFileContext context{door.clock().Now(), door.settings.pcboard_dat, lines ? &*lines : nullptr};
  bool node_given = GivesNode(*format, context.configuration_lines);
  try {
    format->functions.read(*format, caller, context);
  } catch (const DropFileMissing& missing) {
    throw DropFileNotFound(door, missing);
  } catch (const DropFileEndsProgram& end) {
    throw ProgramEnd{ReaderEndsProgram(door, end)};
  }
  KeepPrintableNames(caller);
  TakeNodeSetting(door, node_given);
  TakeHandedOverLine(door);
}

}  // namespace vistrels
