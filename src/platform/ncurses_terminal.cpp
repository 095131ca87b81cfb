// The sysop's terminal on ncursesw: the PcScreen drawn in glyphs and
// colours, the local keys read, the shell run beneath it.
#include "platform/ncurses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <vector>

#include "platform/sysop_shell.h"
#include "platform/terminal_keys.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

// The glyphs need a UTF-8 character type; keep the user's locale when it is one.
void EnsureUtf8Locale() {
  // A process starts in the "C" locale, so the user's own is loaded only when no UTF-8 one is in
  // force, and C.UTF-8 is tried last. Only LC_CTYPE changes; number formats and messages stay as
  // they were.
  auto is_utf8 = [] { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; };
  if (is_utf8()) return;
  std::setlocale(LC_CTYPE, "");
  if (!is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// What a fatal signal writes to leave full-screen mode before the settings go back.
std::string ExitSequence() {
  // Needs the terminal entry newterm loads, so Start calls it afterwards. The alternate screen is
  // left last, once keypad mode, attributes and cursor are back to normal.
  std::string bytes;
  for (const char* capability : {"rmkx", "sgr0", "cnorm", "rmcup"}) {
    const char* text = tigetstr(capability);
    // tigetstr gives a null pointer for a capability the terminal lacks and -1 for a name that is
    // no string capability; neither may be read as text.
    if (text && text != reinterpret_cast<const char*>(-1)) bytes += text;
  }
  return bytes;
}

// The rows above the status line.
constexpr int kLastTextRow = 23;

// A row of the text window as terminal text, trailing blanks dropped.
std::string RowText(const PcScreen& screen, int row) {
  std::string text;
  // Counts bytes, not columns, because one glyph may take several: 'A', a full block (3 bytes in
  // UTF-8) and then blanks leave kept at 4. Codes 0 and 255 look blank too.
  size_t kept = 0;
  for (int column = 1; column <= PcScreen::kColumns; ++column) {
    uint8_t code = screen.At(row, column).ch;
    AppendUtf8(text, Cp437ToUnicode(code));
    if (code != ' ' && code != 0 && code != 255) kept = text.size();
  }
  text.resize(kept);
  return text;
}

NamedKey NamedKeyOf(wint_t code) {
  switch (code) {
    case KEY_UP: return NamedKey::kUp;
    case KEY_DOWN: return NamedKey::kDown;
    case KEY_LEFT: return NamedKey::kLeft;
    case KEY_RIGHT: return NamedKey::kRight;
    case KEY_HOME: return NamedKey::kHome;
    case KEY_END: return NamedKey::kEnd;
    case KEY_PPAGE: return NamedKey::kPageUp;
    case KEY_NPAGE: return NamedKey::kPageDown;
    case KEY_IC: return NamedKey::kInsert;
    case KEY_DC: return NamedKey::kDelete;
    case KEY_BACKSPACE: return NamedKey::kBackspace;
    case KEY_ENTER: return NamedKey::kEnter;
    default: break;
  }
  // Relies on NamedKey holding F1 to F12 in unbroken order: KEY_F(3) becomes kF1 + 2.
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(12)))
    return static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + (code - KEY_F(1)));
  return NamedKey::kNone;
}

}  // namespace

std::unique_ptr<NcursesTerminal> NcursesTerminal::OpenCurrent() { return OpenDevice("/dev/tty"); }

std::unique_ptr<NcursesTerminal> NcursesTerminal::OpenDevice(const std::string& path) {
  std::unique_ptr<NcursesTerminal> terminal(new NcursesTerminal());
  if (!terminal->Start(path)) return nullptr;
  return terminal;
}

bool NcursesTerminal::Start(const std::string& path) {
  // O_NOCTTY keeps a watched pty from becoming the door's controlling terminal; O_CLOEXEC keeps
  // this descriptor from passing through an exec.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd == -1) return false;
  // The settings are captured before newterm changes them. Once fdopen succeeds file_ owns the
  // descriptor, so only this branch closes it directly.
  if (!isatty(fd) || !state_.Capture(fd) || !(file_ = fdopen(fd, "r+"))) {
    state_.Restore();
    close(fd);
    return false;
  }
  // Must come before newterm: ncurses takes its character encoding from the locale in force.
  EnsureUtf8Locale();
  screen_ = newterm(nullptr, file_, file_);
  if (!screen_) return false;  // the destructor closes the file
  set_term(screen_);
  // In raw mode Ctrl-C and its like arrive as keys instead of raising signals.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // Makes wget_wch return ERR at once when no key waits, which is what ends the loop in
  // ReadPendingKeys.
  nodelay(stdscr, TRUE);
  // Waits 50 ms after an ESC byte to tell the Escape key from the start of a key sequence.
  set_escdelay(50);
  SetUpColours();
  state_.SetExitBytes(ExitSequence());
  return true;
}

void NcursesTerminal::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  // Sixteen foregrounds on eight backgrounds take 128 pairs, and pair 0 is reserved, hence more
  // than 128. depth_ must be set before the loops, as PairFor reads it.
  depth_ = COLORS >= 16 && COLOR_PAIRS > 128 ? ColourDepth::k16 : ColourDepth::k8;
  int foregrounds = depth_ == ColourDepth::k16 ? 16 : 8;
  for (int background = 0; background < 8; ++background)
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      short pair = PairFor({.foreground = foreground, .background = background});
      if (pair != 0)
        init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
}

short NcursesTerminal::PairFor(const CellStyle& style) const {
  if (depth_ == ColourDepth::kNone) return 0;
  int foregrounds = depth_ == ColourDepth::k16 ? 16 : 8;
  // Foreground 7 on background 1 is pair 16 with 8 foregrounds and pair 24 with 16. A number past
  // the terminal's limit falls back to pair 0, its default colours.
  int pair = 1 + style.background * foregrounds + style.foreground;
  return pair < COLOR_PAIRS ? static_cast<short>(pair) : 0;
}

NcursesTerminal::~NcursesTerminal() {
  if (screen_) {
    set_term(screen_);
    // A second endwin would leave the alternate screen again, which moves
    // the cursor back over what LeaveShowing wrote.
    if (!suspended_) endwin();
    delscreen(screen_);
  }
  // Comes after endwin, so the captured settings have the last word, and before fclose, while the
  // descriptor is still open.
  state_.Restore();
  if (file_) fclose(file_);
}

void NcursesTerminal::DrawCell(int row, int column, const Cell& cell) {
  CellStyle style = StyleForAttribute(cell.attr, depth_);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  cchar_t drawn;
  setcchar(&drawn, glyph, attributes, PairFor(style), nullptr);
  // PcScreen counts from 1, curses from 0. This changes only the window in memory; doupdate in
  // Render sends it.
  mvwadd_wch(stdscr, row - 1, column - 1, &drawn);
}

void NcursesTerminal::Render(const PcScreen& screen) {
  // An empty drawn_ equals no screen, so resetting it is how the other methods force a redraw.
  if (suspended_ || hung_up_ || drawn_ == screen) return;  // nothing changed
  set_term(screen_);
  for (int row = 1; row <= PcScreen::kRows && row <= LINES; ++row)
    for (int column = 1; column <= PcScreen::kColumns && column <= COLS; ++column)
      DrawCell(row, column, screen.At(row, column));
  if (LINES > PcScreen::kRows) DrawOwnLine();
  curs_set(screen.CursorVisible() ? 1 : 0);
  wmove(stdscr, screen.CursorRow() - 1, screen.CursorColumn() - 1);
  wnoutrefresh(stdscr);
  doupdate();
  // Catches up on the count: with 2 rung and 5 counted it beeps three times.
  for (; bells_rung_ < screen.Bells(); ++bells_rung_) beep();
  drawn_ = screen;
}

void NcursesTerminal::DrawOwnLine() {
  int width = COLS < PcScreen::kColumns ? COLS : PcScreen::kColumns;
  wmove(stdscr, PcScreen::kRows, 0);
  // An empty line is padded in normal video, which wipes an earlier reversed one.
  wattr_set(stdscr, own_line_.empty() ? A_NORMAL : A_REVERSE, 0, nullptr);
  waddnstr(stdscr, own_line_.c_str(), -1);
  int row = 0, column = 0;
  // The column is asked of curses because the byte length of UTF-8 text is not its width.
  getyx(stdscr, row, column);
  for (; row == PcScreen::kRows && column < width; ++column) waddch(stdscr, ' ');
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void NcursesTerminal::ReadPendingKeys() {
  std::vector<TerminalInput> inputs;
  wint_t code = 0;
  for (int kind; (kind = wget_wch(stdscr, &code)) != ERR;) {
    // A resize arrives as a key code but is no keystroke, so it never reaches PcKeys.
    if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
      clearok(curscr, TRUE);  // repaint everything on the next render
      drawn_.reset();
    } else if (kind == KEY_CODE_YES) {
      inputs.push_back({.key = NamedKeyOf(code)});
    } else {
      // Here kind is OK, so code is a character, even if its number matches some KEY_ constant.
      inputs.push_back({.ch = static_cast<char32_t>(code)});
    }
  }
  for (std::string& key : PcKeys(inputs)) keys_.push_back(std::move(key));
}

void NcursesTerminal::CheckHangUp() {
  pollfd entry{fileno(file_), POLLIN, 0};
  // The zero timeout makes this a glance, not a wait. poll reports these three conditions without
  // being asked for them.
  if (poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL))) hung_up_ = true;
}

std::string NcursesTerminal::ReadKey() {
  if (suspended_ || hung_up_) return "";
  if (keys_.empty() && nothing_to_read_) return "";  // the last wait saw no key and no hang-up
  set_term(screen_);
  if (keys_.empty()) CheckHangUp();
  // Skipped after a hang-up, when there is no terminal left to read.
  if (keys_.empty() && !hung_up_) ReadPendingKeys();
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// The -1 makes WaitForInput leave the terminal out; a hung-up descriptor would end each poll at
// once.
int NcursesTerminal::PollFd() const { return file_ && !hung_up_ ? fileno(file_) : -1; }

void NcursesTerminal::Suspend() {
  if (suspended_) return;
  set_term(screen_);
  // Saves the curses modes for reset_prog_mode in Resume, so it must precede endwin.
  def_prog_mode();
  endwin();
  suspended_ = true;
}

void NcursesTerminal::Resume() {
  if (!suspended_) return;
  set_term(screen_);
  reset_prog_mode();
  clearok(curscr, TRUE);
  drawn_.reset();
  refresh();
  suspended_ = false;
}

void NcursesTerminal::RunShell() {
  if (hung_up_) return;
  Suspend();
  RunInteractiveShell(fileno(file_), shell_);
  Resume();
}

void NcursesTerminal::LeaveShowing(const PcScreen& last) {
  if (hung_up_) return;
  // Must precede Suspend, since Render draws nothing once suspended.
  Render(last);
  Suspend();
  std::vector<std::string> rows;
  for (int row = 1; row <= kLastTextRow; ++row) rows.push_back(RowText(last, row));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  size_t first = 0;
  while (first < rows.size() && rows[first].empty()) ++first;
  std::string text;
  // Blank rows between text are kept: with text on rows 3 and 5 alone, three lines are written,
  // the middle one empty.
  for (size_t row = first; row < rows.size(); ++row) text += rows[row] + "\r\n";
  fputs(text.c_str(), file_);
  fflush(file_);
}

}  // namespace vistrels
