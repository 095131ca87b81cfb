// What the sysop does with the caller: the start and end of a chat, a
// shell, the local display switched off (F9) and the screen restored after.
#include "door/sysop_session.h"

#include "display/display.h"
#include "display/status_line.h"

namespace vistrels {
namespace {

// Interrupts a waiting input for a chat or a shell and puts it back afterwards. BeginSysopChat and
// SysopShell take a snapshot of screen, position and typed text before they draw anything; the
// waiting input keeps it and hands it to ResumeInput. A chat passes through EndSysopChat first.
// The F9 switch shares the local display flag with the chat, which turns it on for its own length.
constexpr uint8_t kLightGreyOnBlack = 0x07;
constexpr uint8_t kBlackOnLightGrey = 0x70;

// With the local display off the local screen is blank, so the screen to
// give back is the one the caller's view kept.
InterruptedInput Interrupt(const Door& door, bool display_on) {
  SavedScreen screen = display_on ? SaveScreen(door.out) : SaveCells(door.out.caller_view);
  return {screen, door.out.display.row, door.out.display.column, door.input.text};
}

std::string HoursAndMinutes(const Door& door) { return TimeText(door.clock().Now()).substr(0, 5); }

void BlankLocalScreen(PcScreen& screen) {
  screen.SetTextAttribute(kLightGreyOnBlack);
  screen.SetWindow(1, 25);
  screen.ClearWindow();
}

}  // namespace

SysopChat BeginSysopChat(Door& door) {
  CallState& live = door.live;
  // Kept before the flag is forced on: Interrupt needs the old value to choose which screen to
  // save, and EndSysopChat to put the display back.
  bool display_before = live.local_display;
  live.local_display = true;
  InterruptedInput interrupted = Interrupt(door, display_before);
  ClearScreen(door.out);
  Display(door.out, "Sysop CHAT active at " + HoursAndMinutes(door),
          {.row = door.out.display.row, .column = door.out.display.column, .newline = true});
  int start_minute = MinuteOfDay(door.clock().Now());
  door.out.display.row = 3;
  door.out.display.column = 1;
  return {interrupted, display_before, start_minute};
}

void EndSysopChat(Door& door, const SysopChat& chat) {
  CallState& live = door.live;
  // Drops what the chat left in the input; the interrupted text comes back in ResumeInput.
  door.input.text.clear();
  NewLines(door.out, 2);
  Display(door.out, "Sysop CHAT ended at " + HoursAndMinutes(door),
          {.row = door.out.display.row, .column = door.out.display.column, .newline = true});
  // A lower adjustment means more time: a chat from minute 600 to 612 turns an adjustment of 5
  // into -7.
  int chat_minutes = MinutesBetween(chat.start_minute, MinuteOfDay(door.clock().Now()));
  // The chat's minutes are given back to the caller.
  live.time_adjustment = static_cast<int16_t>(live.time_adjustment - chat_minutes);
  DrawStatusLine(door.out);
  // Put back only after the closing message and status line are drawn, so both are made with the
  // display still on.
  live.local_display = chat.display_before;
  if (!live.local_display) BlankLocalScreen(door.screen());
}

InterruptedInput SysopShell(Door& door) {
  InterruptedInput interrupted = Interrupt(door, door.live.local_display);
  NewLines(door.out, 1);
  Display(door.out, "Sysop has exited to DOS ...", {.fg = 12, .newline = true});
  NewLines(door.out, 1);
  PcScreen& screen = door.screen();
  screen.SetWindow(1, 25);
  screen.ClearWindow();
  door.Present();
  if (door.out.terminal) door.out.terminal->RunShell();
  screen.ClearWindow();
  // The shell's time must not count as the caller's idle time: with a limit of 300 seconds, a
  // ten-minute shell would otherwise end the call at the next CheckTimeLimits.
  door.out.note.last_key_time = SecondsSinceMidnight(door.clock());
  ClearScreen(door.out);
  NewLines(door.out, 2);
  Display(door.out, "I'm back. Thanks for waiting!", {.fg = 11, .newline = true, .centre = true});
  return interrupted;
}

void ResumeInput(Door& door, const InterruptedInput& interrupted) {
  RestoreScreen(door, interrupted.screen);
  // Set after the redraw, which draws all 23 rows and would leave its own position behind.
  door.out.display.row = interrupted.row;
  door.out.display.column = interrupted.column;
  Display(door.out, "", {.row = door.out.display.row, .column = door.out.display.column});
  door.input.text = interrupted.text;
}

void ToggleLocalDisplay(Door& door) {
  bool& local_display = door.live.local_display;
  PcScreen& screen = door.screen();
  if (!local_display) {
    local_display = true;
    screen.SetWindow(1, 25);
    screen.MoveCursor(24, 1);
    screen.ShowCursor(true);
    for (int row : {24, 25})
      for (int column = 1; column <= PcScreen::kColumns; ++column)
        screen.Put(row, column, Cell{' ', kBlackOnLightGrey});
    screen.SetTextAttribute(kLightGreyOnBlack);
    // Narrowed once rows 24 and 25 are painted, which leaves the status rows outside the window.
    screen.SetWindow(1, 23);
    screen.MoveCursor(1, 1);
    screen.ShowCursor(true);
    DrawStatusLine(door.out);
  } else {
    local_display = false;
    // Widened before the clearing below, so that the status rows go blank too.
    screen.SetWindow(1, 25);
    screen.SetTextAttribute(kLightGreyOnBlack);
    screen.MoveCursor(1, 1);
    screen.ShowCursor(false);
    screen.ClearWindow();
  }
}

// Sends each row as runs of one colour rather than cell by cell. A cell holds its character in the
// low byte and its attribute in the high byte.
void RestoreScreen(Door& door, const SavedScreen& saved) {
  ClearScreen(door.out);
  struct Colour {
    int fg, bg;
    bool blink;
    bool operator==(const Colour&) const = default;
  };
  auto colour_of = [&](int cell) {
    auto [fg, bg] = SplitAttribute(static_cast<uint8_t>(saved[cell] >> 8));
    // A foreground above 15 carries the blink: 28 becomes colour 12, blinking.
    return fg > 15 ? Colour{fg - 16, bg, true} : Colour{fg, bg, false};
  };
  // The run starts in the first cell's colour as it splits, without blink, so
  // a blinking first cell opens a new run.
  TextColour first = SplitAttribute(static_cast<uint8_t>(saved[0] >> 8));
  Colour previous{first.foreground, first.background, false};
  for (int row = 1; row <= 23; ++row) {
    std::string run;
    Colour colour = previous;
    for (int column = 1; column <= PcScreen::kColumns; ++column) {
      int cell = (row - 1) * PcScreen::kColumns + (column - 1);
      char character = static_cast<char>(saved[cell] & 0xFF);
      colour = colour_of(cell);
      if (colour == previous) {
        run += character;
      } else {
        // The cell that changes the colour goes out alone, after the run before it. For two red
        // cells and three green ones, the red pair is sent, then one green, and the last two wait
        // in the run.
        Display(door.out, run, {.fg = previous.fg, .bg = previous.bg, .blink = previous.blink});
        Display(door.out, std::string(1, character),
                {.fg = colour.fg, .bg = colour.bg, .blink = colour.blink});
        run.clear();
      }
      previous = colour;
    }
    // Sends what is left of the row; row 23 gets no new line, being the last one drawn.
    Display(door.out, run,
            {.fg = colour.fg, .bg = colour.bg, .blink = colour.blink, .newline = row <= 22});
  }
}

}  // namespace vistrels
