// The one reader of the door's ANSI bytes: a push-style parser that hands
// each action to a sink (the sysop's PC screen, the caller's screen model).
#include "terminal/ansi_reader.h"

#include <algorithm>

namespace vistrels {
namespace {

// Turns a byte stream into sink calls, one byte at a time, through three states: plain text, just
// after ESC, and inside ESC [. Bytes of an open escape gather in raw_ and leave through Sequence,
// Broken or Fragment. The state outlives a Read, so held bytes stay back until more input or
// Abandon releases them.
constexpr uint8_t kEscape = 27;

}  // namespace

int AnsiSequence::Parameter(size_t index, int fallback) const {
  // An empty field is stored as -1, so one test covers it and an explicit 0.
  if (index >= count || values[index] <= 0) return fallback;
  return values[index];
}

void AnsiReader::Read(std::string_view bytes, AnsiSink& sink) {
  for (char byte : bytes) Feed(static_cast<uint8_t>(byte), sink);
}

void AnsiReader::Abandon(AnsiSink& sink) {
  if (state_ == State::kText) return;
  state_ = State::kText;
  std::string raw;
  // Swapping first leaves the reader already reset when the sink runs.
  raw.swap(raw_);
  sink.Broken(raw);
}

void AnsiReader::Feed(uint8_t byte, AnsiSink& sink) {
  switch (state_) {
    case State::kText:
      if (byte != kEscape) return sink.Byte(byte);
      raw_.assign(1, static_cast<char>(byte));
      state_ = State::kEscape;
      return;
    case State::kEscape:
      raw_ += static_cast<char>(byte);
      if (byte != '[') return Abandon(sink);
      sequence_ = AnsiSequence{};
      state_ = State::kCsi;
      return;
    case State::kCsi: return FeedCsi(byte, sink);
  }
}

void AnsiReader::FeedCsi(uint8_t byte, AnsiSink& sink) {
  if (byte < 0x20 || byte > 0x7E) {
    Abandon(sink);
    return Feed(byte, sink);  // a control or glyph ends the broken sequence and is shown
  }
  Hold(byte, sink);
  if (byte >= '0' && byte <= '9') return Digit(byte);
  if (byte == ';') {
    // In ESC[;5H the first ";" opens two fields, giving -1 and 5.
    if (sequence_.count == 0) AddParameter();
    return AddParameter();
  }
  if (byte < 0x40) {  // private markers and intermediates
    sequence_.marked = true;
    return;
  }
  state_ = State::kText;
  sequence_.final = static_cast<char>(byte);
  sequence_.raw = raw_;
  sink.Sequence(sequence_);
  // The sequence's raw views raw_, so a sink must copy what it keeps.
  raw_.clear();
}

void AnsiReader::Hold(uint8_t byte, AnsiSink& sink) {
  if (raw_.size() == kLongestRaw) {
    sink.Fragment(raw_);
    raw_.clear();
    sequence_.cut = true;
  }
  raw_ += static_cast<char>(byte);
}

void AnsiReader::AddParameter() {
  if (sequence_.count < AnsiSequence::kMaxParameters) {
    sequence_.values[sequence_.count++] = AnsiSequence::kEmpty;
  } else {
    sequence_.overflowed = true;
  }
}

void AnsiReader::Digit(uint8_t digit) {
  if (sequence_.count == 0) AddParameter();
  // Without this, digits of a dropped parameter would extend the sixteenth value.
  if (sequence_.overflowed) return;
  int& value = sequence_.values[sequence_.count - 1];
  // The max lifts -1 to 0 before the first digit; capping at every digit prevents overflow.
  value = std::min(std::max(value, 0) * 10 + (digit - '0'), AnsiSequence::kMaxValue);
}

}  // namespace vistrels
