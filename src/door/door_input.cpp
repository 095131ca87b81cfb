// DoorInput: the polled line input from caller and sysop, with the sysop's
// keys carried out and chat as a mode of the waiting input; PressEnter.
#include "door/door_input.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "display/display.h"
#include "display/screen_helpers.h"
#include "display/status_line.h"
#include "door/call_end.h"
#include "door/monitor_link.h"
#include "door/sysop_keys.h"
#include "door/sysop_session.h"
#include "door/watchdogs.h"
#include "platform/cp437.h"

namespace vistrels {
namespace {

struct WrappedLines {
  std::vector<std::string> lines;
  size_t length = 0;
  void Push(std::string piece) {
    length += piece.size();
    lines.push_back(std::move(piece));
  }
  std::string Pop() {
    std::string piece = std::move(lines.back());
    lines.pop_back();
    length -= piece.size();
    return piece;
  }
  std::string Joined() const {
    std::string all;
    for (const std::string& piece : lines) all += piece;
    return all;
  }
};

// What an input takes as typing: printable ASCII and the PC's accented
// letters, so a name like "Gödel" can be guessed in CP437 or UTF-8 (the
// line maps typed UTF-8 to CP437). Controls, other bytes above 127 and the
// caller's cursor and function keys are ignored.
bool Typable(int key) { return (key > 31 && key <= 127) || IsCp437Letter(key); }

// One poll's keys: the caller's key (0 when none; see CallerKeyDecoder) and
// the sysop's key.
struct PolledKeys {
  int remote = 0;
  std::string local;
  int LocalChar() const { return local.empty() ? -1 : static_cast<unsigned char>(local[0]); }
};

// One line being typed: its options and what it has wrapped so far.
struct InputLine {
  InputOptions options;
  WrappedLines wrapped;
  int32_t start_time = 0;
  int start_column = 1;
  bool status_refreshed = false;
};

// One DoorInput: the line it reads and, after F10, the chat it has become
// until the sysop's ESC gives the interrupted line back.
class InputSession {
 public:
  explicit InputSession(Door& door) : door_(door) {}
  std::string Run(const InputOptions& options);

 private:
  // A chat under way and the line it interrupted.
  struct Chat {
    SysopChat chat;
    InputLine interrupted_line;
  };

  void BeginLine(const InputOptions& options);
  PolledKeys Poll();
  int NextCallerKey();
  void RefreshStatusEvery30Seconds();
  // Returns true when the line is complete.
  bool EditLine(const PolledKeys& keys);
  void Backspace();
  void StepBackOneCell();
  void RejoinWrappedLine();
  // Returns true when the line is complete.
  bool TypeCharacter(const PolledKeys& keys);
  void WrapAtRightEdge();
  // Returns true when the action ends the input.
  bool CarryOut(SysopAction action);
  void StartChat();
  void NextChatLine();
  void EndChat();
  void PauseAndResume(const InterruptedInput& interrupted);
  bool TimedOut() const;
  void Complete();
  void WaitForMore();

  Door& door_;
  InputLine line_;
  std::optional<Chat> chat_;
};

void InputSession::BeginLine(const InputOptions& options) {
  line_ = InputLine{};
  line_.options = options;
  InputState& input = door_.input;
  input.text.clear();
  door_.out.note.last_key_time = SecondsSinceMidnight(door_.clock());
  line_.start_time = door_.out.note.last_key_time;
  line_.start_column = door_.out.display.column;
  Display(door_.out, options.prompt,
          {.fg = options.prompt_fg,
           .bg = options.prompt_bg,
           .row = options.prompt_row,
           .column = options.prompt_column,
           .markup = true});
}

void InputSession::RefreshStatusEvery30Seconds() {
  int32_t now = SecondsSinceMidnight(door_.clock());
  if (now % 30 != 0) {
    line_.status_refreshed = false;
  } else if (!line_.status_refreshed) {
    DrawStatusLine(door_.out);
    line_.status_refreshed = true;
  }
}

PolledKeys InputSession::Poll() {
  CheckTimeLimits(door_);
  RefreshStatusEvery30Seconds();
  CheckCarrierEvent(door_);
  PolledKeys keys;
  bool remote = !door_.caller.local_flag;
  if (remote && door_.line().NoCarrier()) throw ProgramEnd{{EndReason::kHangUp}};
  // The sysop's keyboard and monitors are looked at once the caller's bytes
  // already read are used up: a flood costs them one look a block of it,
  // not a system call a key.
  if (!remote || !door_.line().InputBuffered()) {
    if (door_.out.terminal) keys.local = door_.out.terminal->ReadKey();
    if (keys.local.empty()) keys.local = ReadMonitorKey(door_);
  }
  // A caller's byte that comes with a sysop key stays on the line for the
  // next poll instead of being dropped, so neither side loses a key in chat.
  if (remote && keys.local.empty()) {
    keys.remote = NextCallerKey();
    CheckCarrierEvent(door_);
  }
  return keys;
}

// A cursor or function key comes as several bytes and counts as one key,
// which no input takes as typing.
int InputSession::NextCallerKey() {
  CallerKeyDecoder& decoder = door_.input.caller_keys;
  Line& line = door_.line();
  // Only an ESC and the sequence it may begin need the time, so a flood of
  // other bytes does not read the clock for each.
  std::optional<double> now;
  auto time_of_day = [&] {
    if (!now) now = TimeOfDay(door_.clock());
    return *now;
  };
  while (!decoder.KeyReady() && line.CharWaiting()) {
    int byte = line.ReadChar();
    decoder.Push(static_cast<uint8_t>(byte), byte == CallerKeyDecoder::kEscape ? time_of_day() : 0);
  }
  return decoder.Take(decoder.Holding() ? time_of_day() : 0);
}

// Without the local display the local cursor does not follow the echo, so
// the position moves back here to keep the caller's echo in its place.
void InputSession::StepBackOneCell() {
  DisplayState& display = door_.out.display;
  if (display.column > 1) {
    --display.column;
  } else if (display.row > 1) {
    --display.row;
    display.column = PcScreen::kColumns;
  }
}

void InputSession::RejoinWrappedLine() {
  DisplayState& display = door_.out.display;
  InputState& input = door_.input;
  input.text = line_.wrapped.Pop();
  int base = line_.wrapped.lines.empty() ? line_.start_column : 1;
  display.column = static_cast<int16_t>(input.text.size() + base);
  display.row = static_cast<int16_t>(display.row - 1);
  Display(door_.out, "", {.row = display.row, .column = display.column});
}

void InputSession::Backspace() {
  InputState& input = door_.input;
  if (!input.text.empty()) {
    if (door_.caller.display_flag) {
      ScreenPosition blanked = LocalBackspace(door_.out);
      door_.out.display.row = static_cast<int16_t>(blanked.row);
      door_.out.display.column = static_cast<int16_t>(blanked.column);
    } else {
      StepBackOneCell();
    }
    if (!door_.caller.local_flag) door_.out.SendToCaller("\b \b");
    input.text.pop_back();
    door_.screen().MoveCursor(door_.out.display.row, door_.out.display.column);
    door_.screen().ShowCursor(true);
  }
  if (input.text.empty() && !line_.wrapped.lines.empty()) RejoinWrappedLine();
}

void InputSession::WrapAtRightEdge() {
  InputState& input = door_.input;
  DisplayState& display = door_.out.display;
  size_t blank = input.text.rfind(' ');
  if (blank == std::string::npos) return;
  std::string tail = input.text.substr(blank + 1);
  line_.wrapped.Push(input.text.substr(0, blank + 1));
  display.column = static_cast<int16_t>(blank + 1 + display.column - input.text.size());
  DisplayOptions echo{.fg = line_.options.echo_fg, .bg = line_.options.echo_bg};
  display.markup_suppress = true;
  DisplayOptions erase = echo;
  erase.row = display.row;
  erase.column = display.column;
  erase.newline = true;
  Display(door_.out, std::string(tail.size(), ' '), erase);
  display.markup_suppress = true;
  DisplayOptions rewrite = echo;
  rewrite.row = display.row;
  rewrite.column = display.column;
  Display(door_.out, tail, rewrite);
  input.text = tail;
}

bool InputSession::TypeCharacter(const PolledKeys& keys) {
  InputState& input = door_.input;
  const InputOptions& options = line_.options;
  door_.out.note.last_key_time = SecondsSinceMidnight(door_.clock());
  door_.out.display.markup_suppress = true;
  size_t typed = input.text.size() + line_.wrapped.length;
  if (options.max_length > 0 && typed == static_cast<size_t>(options.max_length) &&
      !options.auto_enter) {
    Display(door_.out, "", {.beep = true});
    return false;
  }
  int local = keys.LocalChar();
  char key = static_cast<char>(Typable(local) ? local : keys.remote);
  if (options.echo)
    Display(door_.out, std::string(1, key), {.fg = options.echo_fg, .bg = options.echo_bg});
  door_.out.display.markup_suppress = false;
  input.text += key;
  if (door_.out.display.column >= PcScreen::kColumns) WrapAtRightEdge();
  typed = input.text.size() + line_.wrapped.length;
  return options.max_length > 0 && typed >= static_cast<size_t>(options.max_length) &&
         options.auto_enter;
}

bool InputSession::TimedOut() const {
  if (line_.options.timeout == 0) return false;
  int32_t elapsed = SecondsBetween(line_.start_time, SecondsSinceMidnight(door_.clock()));
  return elapsed > std::abs(line_.options.timeout);
}

void InputSession::Complete() {
  InputState& input = door_.input;
  if (input.no_newline) {
    input.no_newline = false;
  } else {
    NewLines(door_.out, 1);
  }
  if (!line_.wrapped.lines.empty()) input.text = line_.wrapped.Joined() + input.text;
}

void InputSession::WaitForMore() {
  door_.Present();
  // Wake just after each whole second so the 30-second refresh is exact.
  double to_next_second = 1.0 - door_.clock().Now().fraction + 0.001;
  double wait = to_next_second;
  // An ESC from the caller is settled as soon as it can be.
  double escape = door_.input.caller_keys.SecondsUntilDecided(TimeOfDay(door_.clock()));
  if (escape >= 0 && escape < wait) wait = escape;
  door_.wait.WaitForInput(wait);
}

// Backspace, Enter or a typed character, from either side.
bool InputSession::EditLine(const PolledKeys& keys) {
  int local = keys.LocalChar();
  // DEL is what today's terminals send for their Backspace key.
  if (keys.remote == 8 || keys.remote == 127 || local == 8) {
    Backspace();
    return false;
  }
  if (keys.remote == 13 || local == 13) return true;
  return (Typable(local) || Typable(keys.remote)) && TypeCharacter(keys);
}

bool InputSession::CarryOut(SysopAction action) {
  switch (action) {
    case SysopAction::kNone: break;
    case SysopAction::kChat: StartChat(); break;
    case SysopAction::kEndChat:
      if (chat_) {
        EndChat();
        break;
      }
      // The pause after a shell taken from a chat: the sysop's ESC ends the
      // pause, and the chat goes on.
      door_.input.text = "\x1b";
      return true;
    case SysopAction::kShell: PauseAndResume(SysopShell(door_)); break;
    case SysopAction::kExit: throw ProgramEnd{{EndReason::kSysopKick}};
  }
  return false;
}

void InputSession::StartChat() {
  chat_ = Chat{BeginSysopChat(door_), std::move(line_)};
  NextChatLine();
}

// Sysop and caller type into one chat line at a time.
void InputSession::NextChatLine() {
  door_.screen().MoveCursor(door_.out.display.row, door_.out.display.column);
  BeginLine({.max_length = 0, .echo_fg = 10, .auto_enter = true, .prompt_fg = 11});
}

void InputSession::EndChat() {
  door_.screen().MoveCursor(door_.out.display.row, door_.out.display.column);
  EndSysopChat(door_, chat_->chat);
  InterruptedInput interrupted = std::move(chat_->chat.interrupted);
  line_ = std::move(chat_->interrupted_line);
  chat_.reset();
  PauseAndResume(interrupted);
}

// The pause after a chat or shell; then the interrupted input goes on
// where it was.
void InputSession::PauseAndResume(const InterruptedInput& interrupted) {
  PressEnter(door_);
  ResumeInput(door_, interrupted);
}

std::string InputSession::Run(const InputOptions& options) {
  BeginLine(options);
  for (;;) {
    PolledKeys keys = Poll();
    if (EditLine(keys)) {
      Complete();
      if (!chat_) return door_.input.text;
      NextChatLine();
      continue;
    }
    if (!keys.local.empty()) {
      door_.out.note.last_key_time = SecondsSinceMidnight(door_.clock());
      if (CarryOut(HandleSysopKey(door_, KeyCode(keys.local)))) return door_.input.text;
    }
    if (TimedOut()) {
      door_.input.text = "-1";
      return door_.input.text;
    }
    if (keys.remote == 0 && keys.local.empty()) WaitForMore();
  }
}

}  // namespace

InputOptions MenuInput() { return InputOptions{}; }

InputOptions GuessInput() {
  InputOptions options;
  options.max_length = 25;
  return options;
}

std::string DoorInput(Door& door, const InputOptions& options) {
  std::string text = InputSession(door).Run(options);
  door.out.display.lone_cr_input = text == "\r";
  return text;
}

void PressEnter(Door& door) {
  DisplayState& display = door.out.display;
  if (display.row == 23) {
    NewLines(door.out, 1);
  } else {
    ClrEol(door.out, 23, 1, 0);
  }
  int16_t saved_row = display.row, saved_column = display.column;
  if (door.caller.ansi_flag) {
    Display(door.out, " Press (%}ENTER}) to Continue ",
            {.fg = 12, .row = 23, .column = 1, .centre = true, .markup = true});
  } else {
    if (display.row < 23) NewLines(door.out, 1);
    Display(door.out, std::string(27, ' ') + " Press (ENTER) to Continue ", {.newline = true});
  }
  door.input.no_newline = true;
  InputOptions any_key{
      .max_length = 1, .echo_fg = 10, .auto_enter = true, .prompt_fg = 11, .echo = false};
  DoorInput(door, any_key);
  if (door.caller.ansi_flag) {
    ClrEol(door.out, 23, 1, 0);
    display.row = saved_row;
    display.column = saved_column;
  }
}

}  // namespace vistrels
