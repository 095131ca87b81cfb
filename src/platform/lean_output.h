#pragma once
// The caller's output stage: takes the door's ANSI byte stream and sends the
// shortest bytes that leave the caller's screen the same. Pure: no I/O.
#include <string>
#include <string_view>

#include "platform/lean_screen.h"

namespace vistrels {

/// Push-style: Push the door's bytes, Flush before the line writes, Settle
/// before the line is given back. Output is appended to `out`. The stage
/// assumes what every ANSI-BBS terminal does (at least 24 rows, erasing in
/// the current background) and nothing about the terminal's state until the
/// door's bytes set it. Bytes it does not understand pass as they came, and
/// what they might have changed counts as unknown from then on. A caller
/// that is never sent a cursor position (a plain-text terminal) gets the
/// door's bytes unchanged.
class LeanOutput {
 public:
  void Push(std::string_view bytes, std::string& out);
  /// Brings the cursor to where the door's bytes would have left it.
  void Flush(std::string& out);
  /// Flush, and the colours too (and any incomplete sequence as it came).
  void Settle(std::string& out);
  const LeanOutputState& State() const { return state_; }

 private:
  void Byte(uint8_t byte, std::string& out);
  void ControlSequence(std::string_view raw, std::string& out);
  void Glyph(uint8_t ch, std::string& out);
  void CarriageReturn(std::string& out);
  void LineFeed(std::string& out);
  void Backspace(std::string& out);
  void CursorPosition(std::string_view raw, std::string_view parameters, std::string& out);
  void GraphicRendition(std::string_view raw, std::string_view parameters, std::string& out);
  void EraseLine(std::string_view raw, std::string& out);
  void EraseDisplay(std::string_view raw, std::string& out);
  /// Sends bytes the stage does not model as they came, with the cursor and
  /// colours brought in step first; unless harmless, what they might have
  /// changed is unknown afterwards.
  void PassOn(std::string_view raw, bool harmless, std::string& out);
  void MoveTo(const CallerCursor& to, std::string& out);
  void Colours(bool blank, std::string& out);
  void Forget();
  bool BlankRun(int row, int from, int to, int8_t bg) const;

  LeanOutputState state_;
};

}  // namespace vistrels
