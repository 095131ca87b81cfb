// The sysop's keys during a call (F-keys, arrows, Alt+letters): what each
// one does to the call.
#include "door/sysop_keys.h"

#include "display/status_line.h"
#include "door/door_exit.h"
#include "door/sysop_session.h"

namespace vistrels {
namespace {

enum KeyCodes : int {
  kUp = 0x4800,
  kDown = 0x5000,
  kRight = 0x4D00,
  kLeft = 0x4B00,
  kHome = 0x4700,
  kF3 = 0x3D00,
  kF4 = 0x3E00,
  kF5 = 0x3F00,
  kF7 = 0x4100,
  kF8 = 0x4200,
  kF9 = 0x4300,
  kF10 = 0x4400,
  kEscape = 27,
  kAltX = 0x2D00,
  kAltN = 0x3100,
};

// A switch shown on the help page: toggled, then the help page drawn again.
void ToggleSwitch(Door& door, bool& flag) {
  flag = !flag;
  ShowStatusHelp(door.out);
}

// The PCBoard sysop flag's two settings, as the letters PCBOARD.SYS holds.
enum class PcboardSysopFlag : char { kNext = 'N', kDos = 'X' };

void TogglePcboardFlag(Door& door, PcboardSysopFlag flag) {
  CallerRecord& caller = door.caller;
  const std::string letter(1, static_cast<char>(flag));
  if (caller.drop_file_format == kPcboardSys || caller.drop_file_format == kUsersSys)
    caller.pcboard_sysop_flag = caller.pcboard_sysop_flag == letter ? " " : letter;
  if (caller.display_flag) DrawStatusLine(door.out);
}

void ChangeTime(Door& door, int minutes_taken) {
  door.caller.time_adjustment = static_cast<int16_t>(door.caller.time_adjustment + minutes_taken);
  DrawStatusLine(door.out);
}

void ChangeLevel(Door& door, int change) {
  door.caller.security_level += change;
  DrawStatusLine(door.out);
}

}  // namespace

int KeyCode(const std::string& key) {
  std::string padded = key + std::string(2, '\0');
  return static_cast<unsigned char>(padded[0]) + 256 * static_cast<unsigned char>(padded[1]);
}

SysopKeyResult HandleSysopKey(Door& door, int key_code) {
  CallerRecord& caller = door.caller;
  switch (key_code) {
    case kUp: ChangeTime(door, -5); break;
    case kDown: ChangeTime(door, 5); break;
    case kRight: ChangeLevel(door, 1); break;
    case kLeft: ChangeLevel(door, -1); break;
    case kHome: ToggleStatusHelp(door.out); break;
    case kF3: ToggleSwitch(door, caller.printer_flag); break;
    case kF4: ToggleSwitch(door, caller.page_bell_flag); break;
    case kF5: SysopShell(door); break;
    case kF7: ToggleSwitch(door, caller.caller_alarm_flag); break;
    case kF8: DoorExit(door, Goodbye::kShow);
    case kF9: ToggleLocalDisplay(door); break;
    case kF10:
      if (!door.sysop.chat) SysopChat(door);
      break;
    case kEscape:
      if (door.sysop.chat) return SysopKeyResult::kEndInputWithEscape;
      break;
    case kAltX: TogglePcboardFlag(door, PcboardSysopFlag::kDos); break;
    case kAltN: TogglePcboardFlag(door, PcboardSysopFlag::kNext); break;
    default: break;
  }
  return SysopKeyResult::kNone;
}

}  // namespace vistrels
