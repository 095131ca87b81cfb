// The sysop terminal's input turned into PC key codes (a character, or 0
// and a scan code).
#include "platform/terminal_keys.h"

#include <optional>

#include "platform/pc_keys.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

// The length-and-character constructor is needed because a literal "\0" would be read as an empty
// C string.
std::string Extended(int scan_code) { return std::string(1, '\0') + static_cast<char>(scan_code); }

std::optional<int> NamedScanCode(NamedKey key) {
  using namespace pc_scan;
  switch (key) {
    case NamedKey::kUp: return kUp;
    case NamedKey::kDown: return kDown;
    case NamedKey::kLeft: return kLeft;
    case NamedKey::kRight: return kRight;
    case NamedKey::kHome: return kHome;
    case NamedKey::kEnd: return kEnd;
    case NamedKey::kPageUp: return kPageUp;
    case NamedKey::kPageDown: return kPageDown;
    case NamedKey::kInsert: return kInsert;
    case NamedKey::kDelete: return kDelete;
    default: break;
  }
  // Relies on kF1 to kF12 being consecutive in the enum: kF3 gives 1 + 2 = 3.
  if (key >= NamedKey::kF1 && key <= NamedKey::kF12)
    return FunctionKey(1 + static_cast<int>(key) - static_cast<int>(NamedKey::kF1));
  return std::nullopt;
}

std::string NamedKeyText(NamedKey key) {
  if (key == NamedKey::kBackspace) return "\b";
  if (key == NamedKey::kEnter) return "\r";
  if (auto scan = NamedScanCode(key)) return Extended(*scan);
  return "";
}

// The PC keyboard's scan codes for the letter rows and the digit row with Alt.
std::optional<int> AltScanCode(char32_t ch) {
  // A letter's index is its distance from scan code 0x10, and the NULs hold the places of the keys
  // between the rows. A is at index 14, so 0x1E; X is at 29, so 0x2D.
  static constexpr char kRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
  if (ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  // The digit row's codes run from 1 to 9 and then 0, so '9' gives 0x80 and '0' follows with 0x81.
  if (ch >= '1' && ch <= '9') return 0x78 + static_cast<int>(ch - '1');
  if (ch == '0') return 0x81;
  if (ch < 'A' || ch > 'Z') return std::nullopt;
  // sizeof counts the terminator, hence the minus one; strlen would stop at the first NUL, after
  // P.
  for (int index = 0; index < static_cast<int>(sizeof kRows) - 1; ++index)
    if (kRows[index] == static_cast<char>(ch)) return 0x10 + index;
  return std::nullopt;
}

std::string CharacterText(char32_t ch) {
  if (ch == '\n' || ch == '\r') return "\r";
  if (ch == 127 || ch == 8) return "\b";
  if (ch == 0) return "";  // a bare 0 would read as the start of an extended key
  if (ch < 128) return std::string(1, static_cast<char>(ch));
  if (auto code = UnicodeToCp437(ch)) return std::string(1, static_cast<char>(*code));
  return "";
}

}  // namespace

std::vector<std::string> PcKeys(const std::vector<TerminalInput>& inputs) {
  std::vector<std::string> keys;
  for (size_t index = 0; index < inputs.size(); ++index) {
    const TerminalInput& input = inputs[index];
    std::string text;
    // ESC is joined only with a character in the same batch, since nothing is kept between calls.
    // As the last input, or before a named key or a character without an Alt code, it is a key by
    // itself.
    if (input.key != NamedKey::kNone) {
      text = NamedKeyText(input.key);
    } else if (input.ch == 27 && index + 1 < inputs.size() &&
               inputs[index + 1].key == NamedKey::kNone && AltScanCode(inputs[index + 1].ch)) {
      // The increment also uses up the second input, so ESC and x give one key, not Alt+X and then
      // x.
      text = Extended(*AltScanCode(inputs[++index].ch));
    } else {
      text = CharacterText(input.ch);
    }
    if (!text.empty()) keys.push_back(text);
  }
  return keys;
}

}  // namespace vistrels
