// The ANSI reader: what each byte stream is read as, whole and split at
// every point, with its caps.
#include "terminal/ansi_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vistrels {
namespace {

// Writes down every action as text: 'x' for a byte, {J 2} for a sequence
// (with * when marked, + when overflowed, ~ when cut), !raw! for a broken
// escape, %raw% for a fragment.
class Recorder : public AnsiSink {
 public:
  // Grows over all Read calls, so a stream read in two parts can be compared with one expected
  // string.
  std::string log;
  void Byte(uint8_t byte) override { log += static_cast<char>(byte); }
  // Just the first count values are printed: a field left empty shows as -1, while a sequence
  // without parameters shows none. The raw text is copied here because the sequence holds a view
  // of it.
  void Sequence(const AnsiSequence& s) override {
    log += std::string("{") + s.final;
    for (size_t i = 0; i < s.count; ++i) log += " " + std::to_string(s.values[i]);
    if (s.marked) log += "*";
    if (s.overflowed) log += "+";
    if (s.cut) log += "~";
    log += "|" + std::string(s.raw) + "}";
  }
  void Broken(std::string_view raw) override { log += "!" + std::string(raw) + "!"; }
  void Fragment(std::string_view raw) override { log += "%" + std::string(raw) + "%"; }
};

struct ReaderCase {
  const char* what;
  std::string bytes;
  std::string read;
};

// The escape, the bracket and thirty digits make 32 bytes, which is where the reader hands over
// the first piece. The remaining ";2H" comes with the final byte, and the number begun in the
// first piece still counts, capped at 9999. It has to be defined above kCases, which is
// initialised from it.
const std::string kLong = "\x1b[" + std::string(30, '1') + ";2H";

const ReaderCase kCases[] = {
    {"text and controls are bytes", "a\r\n\b\a\xc9", "a\r\n\b\a\xc9"},
    {"a position", "\x1b[5;10H", "{H 5 10|\x1b[5;10H}"},
    {"no parameters at all", "\x1b[m", "{m|\x1b[m}"},
    {"empty fields", "\x1b[;7f", "{f -1 7|\x1b[;7f}"},
    {"values are capped", "\x1b[123456m", "{m 9999|\x1b[123456m}"},
    {"a private marker", "\x1b[?25l", "{l 25*|\x1b[?25l}"},
    {"an intermediate byte", "\x1b[1 q", "{q 1*|\x1b[1 q}"},
    {"a two-byte escape is broken",
     "a\x1b"
     "7b",
     "a!\x1b"
     "7!b"},
    {"a control cuts a sequence and is read", "\x1b[12\rx", "!\x1b[12!\rx"},
    {"a glyph cuts a sequence and is read", "\x1b[1\xc4", "!\x1b[1!\xc4"},
    {"an escape cuts a sequence and starts one", "\x1b[1\x1b[2J", "!\x1b[1!{J 2|\x1b[2J}"},
    {"escape escape", "\x1b\x1bx", "!\x1b\x1b!x"},
    {"parameters beyond sixteen are dropped (in a sequence held in pieces)",
     "\x1b[1;2;3;4;5;6;7;8;9;0;1;2;3;4;5;6;7;8m",
     "%\x1b[1;2;3;4;5;6;7;8;9;0;1;2;3;4;5;%{m 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6+~|6;7;8m}"},
    {"a long sequence goes on in pieces", kLong,
     "%" + kLong.substr(0, 32) + "%{H 9999 2~|" + kLong.substr(32) + "}"},
};

TEST(AnsiReader, ReadsEachStreamTheSameWholeOrSplitAnywhere) {
  for (const ReaderCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The cuts at 0 and at the full size give the whole stream to one call and nothing to the
    // other, so the unsplit reading is covered too.
    for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      AnsiReader reader;
      Recorder sink;
      reader.Read(c.bytes.substr(0, cut), sink);
      reader.Read(c.bytes.substr(cut), sink);
      EXPECT_EQ(sink.log, c.read) << "split at " << cut;
    }
  }
}

TEST(AnsiReader, AnUnfinishedSequenceWaitsAndCanBeAbandoned) {
  AnsiReader reader;
  Recorder sink;
  // The text byte is reported at once, while the open sequence is held back and shows nowhere in
  // the log.
  reader.Read("x\x1b[3;", sink);
  EXPECT_EQ(sink.log, "x");
  // Abandon hands the held bytes over as a broken escape and clears them; otherwise the "4H" below
  // would complete a position.
  reader.Abandon(sink);
  EXPECT_EQ(sink.log, "x!\x1b[3;!");
  reader.Read("4H", sink);  // read afresh, as text
  EXPECT_EQ(sink.log, "x!\x1b[3;!4H");
}

// An explicit 0 counts as missing, just like an empty field. Index 3 lies past count and takes its
// own fallback, 5.
TEST(AnsiSequence, ParameterFallsBackWhenMissingEmptyOrZero) {
  AnsiSequence s;
  s.values = {0, AnsiSequence::kEmpty, 7};
  s.count = 3;
  EXPECT_EQ(s.Parameter(0, 1), 1);
  EXPECT_EQ(s.Parameter(1, 1), 1);
  EXPECT_EQ(s.Parameter(2, 1), 7);
  EXPECT_EQ(s.Parameter(3, 5), 5);
}

}  // namespace
}  // namespace vistrels
