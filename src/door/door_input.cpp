// DoorInput: the polled line input from caller and sysop, one loop over a
// stack of modes (the line, a chat, the pause after a chat or shell) in
// which the sysop's keys are carried out; PressEnter.
#include "door/door_input.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "display/display.h"
#include "display/screen_helpers.h"
#include "display/status_line.h"
#include "door/call_end.h"
#include "door/continue_prompt.h"
#include "door/monitor_link.h"
#include "door/sysop_keys.h"
#include "door/sysop_session.h"
#include "door/watchdogs.h"
#include "terminal/cp437.h"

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

// What the input loop is doing. The line DoorInput was asked for lies at
// the bottom; F10 puts a chat over it, and the end of a chat or a shell puts
// the pause before the interrupted input goes on.
enum class InputMode { kLine, kChat, kPause };

// One mode on the stack: the line it reads, and what it gives back.
struct ModeFrame {
  explicit ModeFrame(InputMode of) : mode(of) {}
  InputMode mode;
  InputLine line;
  std::optional<SysopChat> chat;           // kChat: the chat under way
  std::optional<InterruptedInput> resume;  // kPause: the input it gives back
  PromptPosition before_prompt{};          // kPause: where the output stood
};

// One DoorInput: one loop over the stack of modes; the top mode takes the
// keys, and a sysop key's action pushes or pops a mode.
class InputSession {
 public:
  explicit InputSession(Door& door) : door_(door) {}
  InputResult Run(const InputOptions& options);

 private:
  ModeFrame& Top() { return modes_.back(); }
  InputLine& CurrentLine() { return modes_.back().line; }
  const InputLine& CurrentLine() const { return modes_.back().line; }
  bool Chatting() const;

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
  void CarryOut(SysopAction action);
  void StartChat();
  void NextChatLine();
  void EndChat();
  void PublishChat();
  void StartPause(InterruptedInput interrupted);
  void EndPause();
  bool TimedOut() const;
  void Complete();
  void WaitForMore();

  Door& door_;
  std::vector<ModeFrame> modes_;
};

bool InputSession::Chatting() const {
  return std::any_of(modes_.begin(), modes_.end(),
                     [](const ModeFrame& frame) { return frame.mode == InputMode::kChat; });
}

void InputSession::BeginLine(const InputOptions& options) {
  InputLine& line = CurrentLine();
  line = InputLine{};
  line.options = options;
  InputState& input = door_.input;
  input.text.clear();
  door_.out.note.last_key_time = SecondsSinceMidnight(door_.clock());
  line.start_time = door_.out.note.last_key_time;
  line.start_column = door_.out.display.column;
  Display(door_.out, options.prompt,
          {.fg = options.prompt_fg,
           .bg = options.prompt_bg,
           .row = options.prompt_row,
           .column = options.prompt_column,
           .markup = true});
}

void InputSession::RefreshStatusEvery30Seconds() {
  int32_t now = SecondsSinceMidnight(door_.clock());
  InputLine& line = CurrentLine();
  if (now % 30 != 0) {
    line.status_refreshed = false;
  } else if (!line.status_refreshed) {
    DrawStatusLine(door_.out);
    line.status_refreshed = true;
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
  InputLine& line = CurrentLine();
  input.text = line.wrapped.Pop();
  int base = line.wrapped.lines.empty() ? line.start_column : 1;
  display.column = static_cast<int16_t>(input.text.size() + base);
  display.row = static_cast<int16_t>(display.row - 1);
  Display(door_.out, "", {.row = display.row, .column = display.column});
}

void InputSession::Backspace() {
  InputState& input = door_.input;
  if (!input.text.empty()) {
    if (door_.live.local_display) {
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
  if (input.text.empty() && !CurrentLine().wrapped.lines.empty()) RejoinWrappedLine();
}

void InputSession::WrapAtRightEdge() {
  InputState& input = door_.input;
  DisplayState& display = door_.out.display;
  InputLine& line = CurrentLine();
  size_t blank = input.text.rfind(' ');
  if (blank == std::string::npos) return;
  std::string tail = input.text.substr(blank + 1);
  line.wrapped.Push(input.text.substr(0, blank + 1));
  display.column = static_cast<int16_t>(blank + 1 + display.column - input.text.size());
  DisplayOptions echo{.fg = line.options.echo_fg, .bg = line.options.echo_bg};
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
  const InputLine& line = CurrentLine();
  const InputOptions& options = line.options;
  door_.out.note.last_key_time = SecondsSinceMidnight(door_.clock());
  door_.out.display.markup_suppress = true;
  size_t typed = input.text.size() + line.wrapped.length;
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
  typed = input.text.size() + CurrentLine().wrapped.length;
  return options.max_length > 0 && typed >= static_cast<size_t>(options.max_length) &&
         options.auto_enter;
}

bool InputSession::TimedOut() const {
  const InputLine& line = CurrentLine();
  if (line.options.timeout == 0) return false;
  int32_t elapsed = SecondsBetween(line.start_time, SecondsSinceMidnight(door_.clock()));
  return elapsed > std::abs(line.options.timeout);
}

void InputSession::Complete() {
  InputState& input = door_.input;
  if (input.no_newline) {
    input.no_newline = false;
  } else {
    NewLines(door_.out, 1);
  }
  const InputLine& line = CurrentLine();
  if (!line.wrapped.lines.empty()) input.text = line.wrapped.Joined() + input.text;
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

void InputSession::CarryOut(SysopAction action) {
  switch (action) {
    case SysopAction::kNone: break;
    case SysopAction::kChat: StartChat(); break;
    case SysopAction::kEndChat:
      // Over a chat's pause (after a shell taken from the chat) the ESC ends
      // the pause, without the pause's line end, and the chat goes on.
      if (Top().mode == InputMode::kChat) {
        EndChat();
      } else {
        EndPause();
      }
      break;
    case SysopAction::kShell: StartPause(SysopShell(door_)); break;
    case SysopAction::kExit: throw ProgramEnd{{EndReason::kSysopKick}};
  }
}

// The monitors list the call as a chat while one is on the stack.
void InputSession::PublishChat() { door_.out.note.chatting = Chatting(); }

void InputSession::StartChat() {
  SysopChat chat = BeginSysopChat(door_);
  modes_.emplace_back(InputMode::kChat);
  modes_.back().chat = std::move(chat);
  PublishChat();
  NextChatLine();
}

// Sysop and caller type into one chat line at a time.
void InputSession::NextChatLine() {
  door_.screen().MoveCursor(door_.out.display.row, door_.out.display.column);
  BeginLine({.max_length = 0, .echo_fg = 10, .auto_enter = true, .prompt_fg = 11});
}

void InputSession::EndChat() {
  door_.screen().MoveCursor(door_.out.display.row, door_.out.display.column);
  EndSysopChat(door_, *Top().chat);
  InterruptedInput interrupted = std::move(Top().chat->interrupted);
  modes_.pop_back();
  PublishChat();
  StartPause(std::move(interrupted));
}

// The pause after a chat or shell: the continue prompt, then any key.
void InputSession::StartPause(InterruptedInput interrupted) {
  PromptPosition before = ShowContinuePrompt(door_);
  modes_.emplace_back(InputMode::kPause);
  modes_.back().resume = std::move(interrupted);
  modes_.back().before_prompt = before;
  BeginLine(AnyKeyInput());
}

// The pause over: its prompt cleared, then the interrupted input goes on
// where it was.
void InputSession::EndPause() {
  ClearContinuePrompt(door_, Top().before_prompt);
  InterruptedInput interrupted = std::move(*Top().resume);
  modes_.pop_back();
  ResumeInput(door_, interrupted);
}

InputResult InputSession::Run(const InputOptions& options) {
  modes_.emplace_back(InputMode::kLine);
  BeginLine(options);
  for (;;) {
    PolledKeys keys = Poll();
    if (EditLine(keys)) {
      Complete();
      if (Top().mode == InputMode::kLine) return {door_.input.text, false};
      if (Top().mode == InputMode::kChat) {
        NextChatLine();
        continue;
      }
      EndPause();
    } else if (!keys.local.empty()) {
      door_.out.note.last_key_time = SecondsSinceMidnight(door_.clock());
      CarryOut(HandleSysopKey(door_, KeyCode(keys.local), Chatting()));
    }
    if (TimedOut()) return {door_.input.text, true};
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

InputOptions AnyKeyInput() {
  return {.max_length = 1, .echo_fg = 10, .auto_enter = true, .prompt_fg = 11, .echo = false};
}

InputResult DoorInput(Door& door, const InputOptions& options) {
  // Each prompt's screen goes to the caller, even when keys typed ahead mean
  // no wait comes before the next one.
  door.out.line.Flush();
  InputResult result = InputSession(door).Run(options);
  door.out.display.lone_cr_input = result.text == "\r";
  return result;
}

void PressEnter(Door& door) {
  PromptPosition before = ShowContinuePrompt(door);
  DoorInput(door, AnyKeyInput());
  ClearContinuePrompt(door, before);
}

}  // namespace vistrels
