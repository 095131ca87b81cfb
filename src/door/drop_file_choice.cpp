#include "door/drop_file_choice.h"

#include <string>

#include "display/error_reporter.h"
#include "dropfiles/drop_file.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace vistrels {
namespace {

using Reader = void (*)(CallerRecord&, const DropFileContext&);

// GTUSER.BBS takes the com port and node number from configuration lines 5
// and 6 (1 when absent or below 1); the game's own lines follow them.
void TakeGtUserConfigurationLines(Door& door) {
  CallerRecord& caller = door.caller;
  std::vector<std::string>& lines = *door.config.remaining_lines;
  caller.com_port = 1;
  caller.node_number = 1;
  if (!lines.empty()) {
    caller.carried.com_port_name = lines[0];
    caller.com_port = TextToInt16(lines[0]);
    if (caller.com_port < 1) caller.com_port = 1;
  }
  if (lines.size() > 1) {
    caller.node_number = TextToInt16(lines[1]);
    if (caller.node_number < 1) caller.node_number = 1;
  }
  lines.erase(lines.begin(), lines.begin() + std::min<size_t>(2, lines.size()));
}

void ReadUserInfoWithItsDoorSys(CallerRecord& caller, const DropFileContext& context) {
  std::string path = caller.drop_file_path;
  caller.drop_file_path = path.substr(0, path.size() - 12) + "DOOR.SYS";
  ReadDoorSys(caller, context);
  caller.drop_file_path = path;
  ReadUserInfo(caller, context);
}

Reader ChooseReader(const std::string& path) {
  if (EndsWith(path, "PCBOARD.SYS")) return ReadPcboardSys;
  if (EndsWith(path, "USERS.SYS")) return ReadUsersSys;
  if (EndsWith(path, "DOOR.SYS")) return ReadDoorSys;
  if (EndsWith(path, "CALLINFO.BBS")) return ReadCallInfo;
  if (EndsWith(path, "CHAIN.TXT")) return ReadChainTxt;
  std::string last12 = path.size() > 12 ? path.substr(path.size() - 12) : path;
  if (Contains(last12, "DORINFO")) return ReadDorInfo;
  if (EndsWith(path, "SFDOORS.DAT")) return ReadSfDoors;
  if (EndsWith(path, "USERINFO.DAT")) return ReadUserInfoWithItsDoorSys;
  if (EndsWith(path, "GTUSER.BBS")) return ReadGtUser;
  if (EndsWith(path, "TRIBBS.SYS")) return ReadTriBbs;
  return nullptr;
}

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
  Reader reader = ChooseReader(caller.drop_file_path);
  if (!reader) UnknownDropFile(door);
  if (reader == ReadGtUser) TakeGtUserConfigurationLines(door);
  DropFileContext context{door.clock().Now(), door.platform.environment};
  try {
    reader(caller, context);
  } catch (const DropFileMissing& missing) {
    DropFileNotFound(door, missing.location);
  } catch (const DropFileEndsProgram& end) {
    ReaderEndsProgram(door, end);
  } catch (const RuntimeError& failure) {
    ReportError(door, failure.code, failure.line);
  }
}

}  // namespace vistrels
