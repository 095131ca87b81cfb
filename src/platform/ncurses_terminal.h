// The sysop's terminal on ncursesw: the PcScreen drawn in glyphs and
// colours, the local keys read, the shell run beneath it.
#pragma once
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/descriptor_state.h"
#include "platform/sysop_terminal.h"
#include "platform/terminal_colours.h"

struct screen;  // the terminal library's SCREEN

namespace vistrels {

/// The sysop's terminal driven through ncursesw and terminfo: the PcScreen's
/// cells drawn as Unicode glyphs in the PC colours (blink kept), the cursor
/// placed and shown or hidden as the PcScreen says, the console bell rung,
/// and keys decoded into the PC's key codes. The terminal's settings are put
/// back when the object goes, and by the signal module on a fatal signal.
class NcursesTerminal : public SysopTerminal {
 public:
  /// The terminal the door was started from (/dev/tty), or nullptr when
  /// the process has none or its type is unknown.
  static std::unique_ptr<NcursesTerminal> OpenCurrent();
  /// The terminal on a device (for example a pty the sysop watches), or
  /// nullptr when it cannot be opened or is no terminal. $TERM names its type.
  static std::unique_ptr<NcursesTerminal> OpenDevice(const std::string& path);

  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  /// Draws the screen; the library sends only the cells that changed. Rings
  /// the bell once for each bell the screen counted since the last render.
  void Render(const PcScreen& screen) override;
  std::string ReadKey() override;
  int PollFd() const override;
  bool KeyBuffered() const override { return !keys_.empty(); }
  void SetNothingToRead(bool nothing) override { nothing_to_read_ = nothing; }
  /// Leaves full-screen mode: the terminal is as it was, for a shell.
  void Suspend() override;
  /// Takes the terminal again and redraws everything on the next render.
  void Resume() override;
  /// Suspends, runs the sysop's shell on this terminal, and resumes.
  void RunShell() override;
  /// The sysop's shell ($SHELL); "" or unset: /bin/sh.
  void UseShell(std::string shell) { shell_ = std::move(shell); }
  /// A line of UTF-8 text shown in reverse below the PC screen, on row 26,
  /// when the terminal has that row ("" shows none): the monitor program's
  /// own line. The sysop's console never has one.
  void SetOwnLine(std::string text) {
    own_line_ = std::move(text);
    drawn_.reset();
  }
  /// Leaves full-screen mode for good at the end of the call and writes the
  /// text rows of the last screen (the first to the last that hold text) on
  /// the terminal's normal screen, so the door's last words ("Returning you
  /// to DOS") stay in view after the alternate screen is gone.
  void LeaveShowing(const PcScreen& last);
  /// True once the terminal has gone (its device hung up). From then on
  /// nothing is drawn, no keys are read and PollFd is -1: the call goes on
  /// headless.
  bool HungUp() const { return hung_up_; }

 private:
  NcursesTerminal() = default;
  bool Start(const std::string& path);
  void SetUpColours();
  void DrawCell(int row, int column, const Cell& cell);
  short PairFor(const CellStyle& style) const;
  void DrawOwnLine();
  void ReadPendingKeys();
  void CheckHangUp();

  FILE* file_ = nullptr;
  ::screen* screen_ = nullptr;
  SavedDescriptorState state_;
  ColourDepth depth_ = ColourDepth::kNone;
  std::deque<std::string> keys_;
  std::string own_line_;
  std::optional<PcScreen> drawn_;  // what the terminal shows; none: draw it all again
  bool nothing_to_read_ = false;
  int bells_rung_ = 0;
  bool suspended_ = false;
  bool hung_up_ = false;
  std::string shell_;
};

}  // namespace vistrels
