// Escape sequences from the caller's terminal read as single keys, mapped to
// the PC's scan codes where the PC has the key.
#include "line/caller_keys.h"

#include <string_view>

#include "platform/clock.h"
#include "platform/pc_keys.h"

namespace vistrels {
namespace {

constexpr size_t kLongestSequence = 16;  // a longer one is not a key: given up
constexpr double kRounding = 1e-6;

using namespace pc_scan;

// The final letter of ESC [ x, ESC [ 1 ; 5 x or ESC O x.
int KeyOfLetter(char letter) {
  switch (letter) {
    case 'A': return ExtendedKeyCode(kUp);
    case 'B': return ExtendedKeyCode(kDown);
    case 'C': return ExtendedKeyCode(kRight);
    case 'D': return ExtendedKeyCode(kLeft);
    case 'H': return ExtendedKeyCode(kHome);
    case 'F': return ExtendedKeyCode(kEnd);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return ExtendedKeyCode(FunctionKey(1 + letter - 'P'));
    default: return CallerKeyDecoder::kOtherSequence;
  }
}

// ESC [ n ~, the VT220 editing and function keys.
int KeyOfNumber(int number) {
  switch (number) {
    case 1:
    case 7: return ExtendedKeyCode(kHome);
    case 2: return ExtendedKeyCode(kInsert);
    case 3: return ExtendedKeyCode(kDelete);
    case 4:
    case 8: return ExtendedKeyCode(kEnd);
    case 5: return ExtendedKeyCode(kPageUp);
    case 6: return ExtendedKeyCode(kPageDown);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return ExtendedKeyCode(FunctionKey(number - 10));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return ExtendedKeyCode(FunctionKey(number - 11));
    case 23:
    case 24: return ExtendedKeyCode(FunctionKey(number - 12));
    default: return CallerKeyDecoder::kOtherSequence;
  }
}

// A whole CSI sequence: ESC [ parameters final.
int KeyOfCsi(std::string_view sequence) {
  char final = sequence.back();
  std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  if (final == '~') {
    int number = 0;
    for (char c : parameters) {
      if (c < '0' || c > '9') break;
      number = number * 10 + (c - '0');
    }
    return KeyOfNumber(number);
  }
  // A cursor report (ESC [ row ; column R) is not F3, though F3 with a
  // modifier (ESC [ 1 ; 2 R) looks the same: neither is a key the door uses.
  if (final == 'R' && !parameters.empty()) return CallerKeyDecoder::kOtherSequence;
  return KeyOfLetter(final);
}

bool IsFinal(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameter(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

void CallerKeyDecoder::Push(uint8_t byte, double now) {
  if (!held_.empty()) return Continue(byte, now);
  if (byte == kEscape) {
    held_.assign(1, static_cast<char>(byte));
    held_since_ = now;
    return;
  }
  ready_.push_back(byte);
}

void CallerKeyDecoder::Finish(int key) {
  held_.clear();
  ready_.push_back(key);
}

void CallerKeyDecoder::Continue(uint8_t byte, double now) {
  held_ += static_cast<char>(byte);
  std::string_view sequence = held_;
  if (sequence.size() == 2) {
    if (byte == '[' || byte == 'O') return;
    held_.clear();  // ESC and a byte that starts no sequence: two keys
    ready_.push_back(kEscape);
    return Push(byte, now);
  }
  bool console_function_key = sequence.substr(0, 3) == "\x1b[[";
  if (sequence.size() == 3 && console_function_key) return;
  bool one_letter_left = console_function_key || sequence[1] == 'O';
  if (one_letter_left && IsFinal(byte)) {
    return Finish(console_function_key && byte >= 'A' && byte <= 'E'
                      ? ExtendedKeyCode(FunctionKey(1 + byte - 'A'))
                      : KeyOfLetter(static_cast<char>(byte)));
  }
  if (!one_letter_left && IsFinal(byte)) return Finish(KeyOfCsi(sequence));
  if (one_letter_left || !IsParameter(byte)) {
    // A byte that cannot go on the sequence (Enter, another ESC) cuts it
    // short and still counts as itself.
    Finish(kOtherSequence);
    return Push(byte, now);
  }
  if (sequence.size() >= kLongestSequence) Finish(kOtherSequence);
}

double CallerKeyDecoder::HeldFor(double now) const { return SecondsBetween(held_since_, now); }

double CallerKeyDecoder::SecondsUntilDecided(double now) const {
  if (held_.empty()) return -1;
  double left = kLoneEscapeWait - HeldFor(now);
  // A sliver left by rounding counts as none, so a wait never comes to 0 s
  // short of the decision.
  return left < kRounding ? 0 : left;
}

int CallerKeyDecoder::Take(double now) {
  if (ready_.empty() && !held_.empty() && SecondsUntilDecided(now) == 0)
    Finish(held_.size() == 1 ? kEscape : kOtherSequence);
  if (ready_.empty()) return 0;
  int key = ready_.front();
  ready_.pop_front();
  return key;
}

}  // namespace vistrels
