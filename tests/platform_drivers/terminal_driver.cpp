// Shows a fixed PcScreen on the current terminal through NcursesTerminal and
// appends the key code of every key read to a file, for the tmux tests.
// Keys: "q" ends, "s" runs the sysop's shell, "b" rings the bell. Usage: terminal_driver OUT-FILE
#include <unistd.h>

#include <cstdio>
#include <string>

#include "line/poll_input_wait.h"
#include "line/stdio_line.h"
#include "platform/ncurses_terminal.h"
#include "platform/process_environment.h"

namespace {

using vistrels::Cell;
using vistrels::PcScreen;

void Note(const char* path, const std::string& text) {
  if (FILE* out = std::fopen(path, "a")) {
    std::fputs((text + "\n").c_str(), out);
    std::fclose(out);
  }
}

void PutRun(PcScreen& screen, int row, int column, const std::string& codes, uint8_t attr) {
  for (unsigned char code : codes) screen.Put(row, column++, Cell{code, attr});
}

// A single-line box in yellow on blue, a double-line box in light cyan on
// black, the four arrows in light red, and words in several colours.
void FillScreen(PcScreen& screen) {
  PutRun(screen, 1, 1, "\xDA" + std::string(8, '\xC4') + "\xBF", 0x1E);
  PutRun(screen, 2, 1, "\xB3Vistrels\xB3", 0x1E);
  PutRun(screen, 3, 1, "\xC0" + std::string(8, '\xC4') + "\xD9", 0x1E);
  PutRun(screen, 5, 1, "\x18\x19\x1A\x1B", 0x0C);
  PutRun(screen, 6, 1, "\xC9\xCD\xCD\xBB", 0x0B);
  PutRun(screen, 7, 1, "GREEN", 0x02);
  PutRun(screen, 7, 7, "WHITE", 0x4F);
  PutRun(screen, 7, 13, "BLINK", 0x8E);
  PutRun(screen, 8, 1, "\x01\x03\x7F\x82\xB0\xDB", 0x07);
  screen.MoveCursor(10, 5);
}

int KeyCode(const std::string& key) {
  std::string padded = key + std::string(2, '\0');
  return static_cast<unsigned char>(padded[0]) + 256 * static_cast<unsigned char>(padded[1]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* out = argv[1];
  auto terminal = vistrels::NcursesTerminal::OpenCurrent();
  if (!terminal) return 3;
  terminal->UseShell(vistrels::ProcessEnvironment(argc, argv).GetOr("SHELL"));
  PcScreen screen;
  FillScreen(screen);
  terminal->Render(screen);
  Note(out, "ready " + std::to_string(getpid()));
  vistrels::StdioLine no_line;  // never opened: only the keyboard is waited on
  vistrels::PollInputWait wait(no_line, terminal.get());
  while (!terminal->HungUp()) {
    wait.WaitForInput(0.5);
    for (std::string key; !(key = terminal->ReadKey()).empty();) {
      Note(out, std::to_string(KeyCode(key)));
      if (key == "q") return 0;
      if (key == "b") {
        screen.Bell();
        terminal->Render(screen);
      }
      if (key == "s") {
        terminal->RunShell();
        terminal->Render(screen);
        Note(out, "shell-done");
      }
    }
  }
  return 0;
}
