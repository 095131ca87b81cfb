#pragma once
// The caller's output stage: reads the door's ANSI byte stream into a model
// of the caller's screen and sends, per screen, the shortest bytes that
// leave the caller's terminal showing the same. Pure: no I/O.
#include <string>
#include <string_view>

#include "terminal/ansi_reader.h"
#include "terminal/caller_screen.h"

namespace vistrels {

/// The whole state of the stage. "wanted" is the screen as the door's
/// bytes, sent as they are, would have left the terminal; "shown" is what
/// the bytes the stage sent did leave it. Where a wanted colour or the
/// wanted cursor is unknown, the shown one is the same unknown: the stage
/// has sent that part as it came.
struct LeanOutputState {
  bool positioned = false;  // a cursor position has been seen: before it, bytes pass as they are
  CallerScreen wanted, shown;
  bool drawn = false;             // wanted has cells (or a clear) not sent yet
  bool clear_pending = false;     // the door cleared the screen since the last drawing
  CallerAttribute clear_colours;  // ... in these colours
  CallerCursor clear_cursor;      // ... with the cursor here
  /// The background of the rows past the ones every terminal has, when a
  /// clear sent by the stage left them blank and nothing since could have
  /// reached them; kUnknown otherwise.
  int8_t below_bg = CallerAttribute::kUnknown;
};

/// Push-style: Push the door's bytes, Flush before the line writes, Settle
/// before the line is given back. Output is appended to `out`. What the door
/// draws is held until the Flush, and then only the cells that differ from
/// what the terminal shows are sent (so a screen cleared and drawn again
/// costs what changed, and one drawn over before any Flush costs nothing).
/// The stage assumes what every ANSI-BBS terminal does (at least 24 rows,
/// erasing in the current background) and nothing about the terminal's
/// state until the door's bytes set it. Bytes it does not understand pass as
/// they came, in their place after what was drawn before them, and what they
/// might have changed counts as unknown from then on. A caller that is never
/// sent a cursor position (a plain-text terminal) gets the door's bytes
/// unchanged.
class LeanOutput : private AnsiSink {
 public:
  void Push(std::string_view bytes, std::string& out);
  /// Sends what was drawn and brings the cursor to where the door's bytes
  /// would have left it.
  void Flush(std::string& out);
  /// Flush, and the colours too (and any incomplete sequence as it came).
  void Settle(std::string& out);

 private:
  void Byte(uint8_t byte) override;
  void Sequence(const AnsiSequence& sequence) override;
  void Broken(std::string_view raw) override { PassOn(raw, false); }
  void Fragment(std::string_view raw) override { PassOn(raw, false); }

  /// Draw, and the cursor brought to where the door's bytes would have left it.
  void SendScreen();
  /// True while what the door draws can be held: a position seen, the
  /// cursor and the colours known.
  bool Holding() const;
  void Glyph(uint8_t ch);
  void CarriageReturn();
  void LineFeed();
  void Backspace();
  void CursorPosition(const AnsiSequence& sequence);
  void GraphicRendition(const AnsiSequence& sequence);
  void EraseLine(const AnsiSequence& sequence);
  void EraseDisplay(const AnsiSequence& sequence);
  /// Sends bytes the stage does not model as they came, with the drawing,
  /// the cursor and colours brought in step first; unless harmless, what
  /// they might have changed is unknown afterwards.
  void PassOn(std::string_view raw, bool harmless);
  /// Sends what the door drew and has not been sent: the difference, or a
  /// clear screen and the difference from it, whichever is shorter. The
  /// door's clear is left out, and one is sent where the door sent none, only
  /// while the rows past the held ones are known blank in its background.
  void Draw();
  /// A clear screen in these colours' background sent onto `shown`.
  std::string ClearBytes(CallerScreen& shown, const CallerAttribute& colours) const;
  void MoveTo(const CallerCursor& to);
  void Colours(bool blank);
  void Forget();

  AnsiReader reader_;
  LeanOutputState state_;
  std::string* out_ = nullptr;  // where the bytes of the current Push go
};

}  // namespace vistrels
