// Attaches a PortLine in FOSSIL mode to its standard input and output and
// echoes every byte back until the carrier is lost, noting what happened in
// a file, for the stdio line tests. Bytes: "A" aborts (a fatal signal), "R"
// closes and re-opens the line. Usage: line_driver OUT-FILE
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "line/poll_input_wait.h"
#include "line/port_line.h"

namespace {

void Note(const char* path, const std::string& text) {
  if (FILE* out = std::fopen(path, "a")) {
    std::fputs((text + "\n").c_str(), out);
    std::fclose(out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* out = argv[1];
  vistrels::PortLine line(vistrels::PortLineSettings{});
  vistrels::PortSettings fossil{.fossil = true};
  Note(out, "pid " + std::to_string(getpid()));
  Note(out, "open " + std::to_string(line.Open(fossil)));
  line.EnableCarrierEvent(true);
  vistrels::PollInputWait wait(line, nullptr);
  while (!line.NoCarrier()) {
    wait.WaitForInput(0.25);
    while (line.CharWaiting()) {
      char byte = static_cast<char>(line.ReadChar());
      if (byte == 'A') std::abort();
      if (byte == 'R') {
        line.Close();
        Note(out, "reopen " + std::to_string(line.Open(fossil)));
      }
      line.Send(std::string(1, byte));
    }
  }
  Note(out, line.TakeCarrierEvent() ? "carrier lost, event" : "carrier lost");
  line.Close();
  Note(out, "closed");
  return 0;
}
