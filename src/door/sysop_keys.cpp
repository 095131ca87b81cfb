// The sysop's keys during a call (F-keys, arrows, Alt+letters): one row a
// key, with what it changes in the call and what it asks of the input.
#include "door/sysop_keys.h"

#include "display/status_line.h"
#include "door/sysop_session.h"
#include "dropfiles/drop_file_registry.h"
#include "platform/pc_keys.h"

namespace vistrels {
namespace {

using enum SysopAction;

using pc_scan::ExtendedKeyCode;
using pc_scan::FunctionKey;

enum KeyCodes : int {
  kUp = ExtendedKeyCode(pc_scan::kUp),
  kDown = ExtendedKeyCode(pc_scan::kDown),
  kRight = ExtendedKeyCode(pc_scan::kRight),
  kLeft = ExtendedKeyCode(pc_scan::kLeft),
  kHome = ExtendedKeyCode(pc_scan::kHome),
  kF3 = ExtendedKeyCode(FunctionKey(3)),
  kF4 = ExtendedKeyCode(FunctionKey(4)),
  kF5 = ExtendedKeyCode(FunctionKey(5)),
  kF7 = ExtendedKeyCode(FunctionKey(7)),
  kF8 = ExtendedKeyCode(FunctionKey(8)),
  kF9 = ExtendedKeyCode(FunctionKey(9)),
  kF10 = ExtendedKeyCode(FunctionKey(10)),
  kEscape = 27,
  kAltX = ExtendedKeyCode(pc_scan::kAltX),
  kAltN = ExtendedKeyCode(pc_scan::kAltN),
};

// A switch shown on the help page: toggled, then the help page drawn again.
void ToggleSwitch(Door& door, bool& flag) {
  flag = !flag;
  ShowStatusHelp(door.out);
}

// The PCBoard sysop flag's two settings, as the letters PCBOARD.SYS holds.
enum class PcboardSysopFlag : char { kNext = 'N', kDos = 'X' };

void TogglePcboardFlag(Door& door, PcboardSysopFlag flag) {
  std::string& sysop_flag = door.live.pcboard_sysop_flag;
  const std::string letter(1, static_cast<char>(flag));
  if (HoldsPcboardSysopFlag(door.caller.drop_file_format))
    sysop_flag = sysop_flag == letter ? " " : letter;
  if (door.live.local_display) DrawStatusLine(door.out);
}

void ChangeTime(Door& door, int minutes_taken) {
  door.live.time_adjustment = static_cast<int16_t>(door.live.time_adjustment + minutes_taken);
  DrawStatusLine(door.out);
}

void ChangeLevel(Door& door, int change) {
  door.live.security_level += change;
  DrawStatusLine(door.out);
}

struct SysopKey {
  int code;
  void (*change)(Door&);  // what the key changes in the call, if anything
  SysopAction action;     // what the waiting input then carries out
};

// Every other local key has no effect.
constexpr SysopKey kSysopKeys[] = {
    {kUp, [](Door& d) { ChangeTime(d, -5); }, kNone},   // 5 minutes more
    {kDown, [](Door& d) { ChangeTime(d, 5); }, kNone},  // 5 minutes less
    {kRight, [](Door& d) { ChangeLevel(d, 1); }, kNone},
    {kLeft, [](Door& d) { ChangeLevel(d, -1); }, kNone},
    {kHome, [](Door& d) { ToggleStatusHelp(d.out); }, kNone},  // the help page or the normal page
    {kF3, [](Door& d) { ToggleSwitch(d, d.live.printer); }, kNone},
    {kF4, [](Door& d) { ToggleSwitch(d, d.live.page_bell); }, kNone},
    {kF5, nullptr, kShell},
    {kF7, [](Door& d) { ToggleSwitch(d, d.live.caller_alarm); }, kNone},
    {kF8, nullptr, kExit},
    {kF9, ToggleLocalDisplay, kNone},
    {kF10, nullptr, kChat},
    {kEscape, nullptr, kEndChat},
    {kAltX, [](Door& d) { TogglePcboardFlag(d, PcboardSysopFlag::kDos); }, kNone},
    {kAltN, [](Door& d) { TogglePcboardFlag(d, PcboardSysopFlag::kNext); }, kNone},
};

// F10 starts a chat only outside one; ESC means something only inside one.
SysopAction InChatOrNot(SysopAction action, bool chatting) {
  if ((action == kChat && chatting) || (action == kEndChat && !chatting)) return kNone;
  return action;
}

}  // namespace

int KeyCode(const std::string& key) {
  std::string padded = key + std::string(2, '\0');
  return static_cast<unsigned char>(padded[0]) + 256 * static_cast<unsigned char>(padded[1]);
}

SysopAction HandleSysopKey(Door& door, int key_code, bool chatting) {
  for (const SysopKey& key : kSysopKeys) {
    if (key.code != key_code) continue;
    if (key.change) key.change(door);
    return InChatOrNot(key.action, chatting);
  }
  return kNone;
}

}  // namespace vistrels
