// A test monitor (Watcher) on a node socket in the test's own process.
#include "support/monitor_watcher.h"

#include <gtest/gtest.h>

namespace vistrels::testing {

// Plays the monitor's side of a node socket: Attach sends the request, and the answers show only
// once Receive has applied the arrived frames to the watcher's state. Pump drives both sides in
// turn from a single thread of control.
bool Watcher::Attach(const std::string& path, FrameType request) {
  if (!connection.Connect(path)) return false;
  connection.Send(request);
  return true;
}

void Watcher::Receive() {
  for (Frame& frame : connection.Receive()) {
    if (frame.type == 'S') {
      EXPECT_TRUE(ApplyScreen(screen, frame.payload));
    } else if (frame.type == 'C') {
      EXPECT_TRUE(ApplyChanges(screen, frame.payload));
    } else if (frame.type == 'H') {
      // Only a payload of exactly one byte 1 means the keyboard is held; an empty or longer one
      // clears the flag.
      holds_keyboard = frame.payload == std::string(1, '\1');
    } else if (frame.type == 'I') {
      summary = DecodeSummary(frame.payload);
    }
    // Comes last because the move empties the frame's payload; frames of other types are kept too,
    // so Got and Last find them.
    frames.push_back(std::move(frame));
  }
}

bool Watcher::Got(char type) const {
  for (const Frame& frame : frames)
    if (frame.type == type) return true;
  return false;
}

std::string Watcher::Last(char type) const {
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (it->type == type) return it->payload;
  return "";
}

std::string Watcher::Row(int row) const {
  std::string text;
  for (int column = 1; column <= PcScreen::kColumns; ++column)
    text += static_cast<char>(screen.At(row, column).ch);
  return text;
}

void Pump(SysopMonitor& door_side, std::initializer_list<Watcher*> watchers) {
  for (int round = 0; round < 3; ++round) {
    // The door goes first, so that what it sends can be read in the same round, while a request
    // raised by a watcher waits for the next.
    door_side.Service();
    for (Watcher* watcher : watchers) watcher->Receive();
  }
}

}  // namespace vistrels::testing
