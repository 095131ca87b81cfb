// The one reader of the door's ANSI bytes: a push-style parser that hands
// each action to a sink (the sysop's PC screen, the caller's screen model).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vistrels {

/// One complete control sequence, ESC [ parameters final.
struct AnsiSequence {
  static constexpr size_t kMaxParameters = 16;
  static constexpr int kMaxValue = 9999;
  static constexpr int kEmpty = -1;  // a field with no digits

  char final = 0;
  std::array<int, kMaxParameters> values{};
  size_t count = 0;         // 0 when no parameter was given at all
  bool overflowed = false;  // more parameters came than are kept
  bool marked = false;      // a private marker or an intermediate byte
  bool cut = false;         // its first bytes went to the sink as a Fragment
  std::string_view raw;     // the bytes of the sequence (after any Fragment)

  /// Parameter index, or the fallback when it is missing, empty or 0.
  int Parameter(size_t index, int fallback) const;
  /// Only digits and ";" between "[" and the final byte, and no more
  /// parameters than are kept.
  bool Numeric() const { return !marked && !overflowed; }
};

/// What the reader hands on. Bytes 128-255 are glyphs, never C1 controls.
class AnsiSink {
 public:
  virtual ~AnsiSink() = default;
  /// A byte outside any escape: a glyph or a control (CR, LF, BS, BEL, ...).
  virtual void Byte(uint8_t byte) = 0;
  virtual void Sequence(const AnsiSequence& sequence) = 0;
  /// An escape that makes no sequence: ESC and a byte other than "[", or a
  /// sequence cut short by a control or glyph byte (which comes next, as a
  /// Byte, or as the start of a new escape).
  virtual void Broken(std::string_view raw) = 0;
  /// The first bytes of a sequence too long to hold; the rest follows.
  virtual void Fragment(std::string_view raw) = 0;
};

/// Push style, all state here: a sequence split across two Reads resumes.
/// Parameters beyond kMaxParameters are dropped, values capped at kMaxValue,
/// and at most kLongestRaw bytes of a sequence are held at a time.
class AnsiReader {
 public:
  static constexpr size_t kLongestRaw = 32;

  void Read(std::string_view bytes, AnsiSink& sink);
  /// Hands an unfinished escape on as Broken and starts afresh.
  void Abandon(AnsiSink& sink);

 private:
  enum class State { kText, kEscape, kCsi };
  void Feed(uint8_t byte, AnsiSink& sink);
  void FeedCsi(uint8_t byte, AnsiSink& sink);
  void AddParameter();
  void Digit(uint8_t digit);
  void Hold(uint8_t byte, AnsiSink& sink);

  State state_ = State::kText;
  AnsiSequence sequence_;
  std::string raw_;
};

}  // namespace vistrels
