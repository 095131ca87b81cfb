// The caller's keys out of the bytes the caller's terminal sends: a cursor
// or function key arrives as an escape sequence and is read as one key.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

namespace vistrels {

/// Push-style: bytes go in as they are received, keys come out. A key is a
/// byte (1-255) or an extended key as the PC's keyboard gives it, its scan
/// code x 256 (Up 0x4800, F1 0x3B00), or kOtherSequence for a sequence with
/// no PC key (a late cursor report, a modified key). CSI sequences (ESC [
/// ... final), SS3 (ESC O x) and the Linux console's F1-F5 (ESC [ [ x) are
/// known. A sequence split between reads is resumed; an ESC that nothing
/// follows within kLoneEscapeWait is a key of its own (27).
class CallerKeyDecoder {
 public:
  static constexpr double kLoneEscapeWait = 0.3;  // seconds
  static constexpr int kOtherSequence = 0x10000;
  static constexpr uint8_t kEscape = 27;

  /// Takes one received byte; `now` is the time of day in seconds, read
  /// only for an ESC.
  void Push(uint8_t byte, double now);
  /// True when Take has a key without waiting.
  bool KeyReady() const { return !ready_.empty(); }
  /// True while an unfinished sequence is held, the one time Take reads `now`.
  bool Holding() const { return !held_.empty(); }
  /// The next key, 0 when there is none yet (an unfinished sequence waits).
  int Take(double now);
  /// Seconds until a held ESC counts as lone; negative when none is held.
  double SecondsUntilDecided(double now) const;

 private:
  void Continue(uint8_t byte, double now);
  void Finish(int key);
  double HeldFor(double now) const;

  std::string held_;  // an unfinished sequence, from its ESC
  double held_since_ = 0;
  std::deque<int> ready_;
};

}  // namespace vistrels
