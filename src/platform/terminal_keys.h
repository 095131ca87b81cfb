// The sysop terminal's input turned into PC key codes (a character, or 0
// and a scan code).
#pragma once
#include <string>
#include <vector>

namespace vistrels {

/// Keys a terminal library names (arrows, function keys and the like).
enum class NamedKey {
  kNone,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kBackspace,
  kEnter,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12
};

/// One input as the terminal library reports it: a named key, or a
/// character (key == kNone).
struct TerminalInput {
  NamedKey key = NamedKey::kNone;
  char32_t ch = 0;
};

/// Turns terminal inputs into keys as the PC keyboard reports them: a
/// character is itself (Enter "\r", Backspace and DEL "\b", a lone ESC
/// "\x1b", other glyphs in CP437 when the PC has them, else dropped, as is a
/// bare 0); an
/// extended key is character 0 and its scan code (Up 0x48, F10 0x44, ...).
/// ESC followed by a letter or digit is that key with Alt (Alt+X 0x2D).
std::vector<std::string> PcKeys(const std::vector<TerminalInput>& inputs);

}  // namespace vistrels
