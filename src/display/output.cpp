// The output side of a door run: the caller's view kept from every byte
// sent, and the screens brought up to date before every wait.
#include "display/output.h"

namespace vistrels {

Output::Output(OutputDevices devices, const CallerRecord& caller, CallState& live,
               const DoorIdentity& identity)
    : line(devices.line),
      screen(devices.screen),
      terminal(devices.terminal),
      clock(devices.clock),
      monitor(devices.monitor),
      caller(caller),
      live(live),
      identity(identity),
      console(devices.screen) {
  caller_view.SetWindow(1, kCallerRows);
}

void Output::SendToCaller(std::string_view bytes) {
  line.Send(bytes);
  caller_console.Write(bytes);
}

void Output::Present() {
  line.Flush();
  if (terminal) terminal->Render(screen);
  if (monitor) monitor->Publish(screen, Summary());
}

CallSummary Output::Summary() const {
  int32_t idle = SecondsBetween(note.last_key_time, SecondsSinceMidnight(clock));
  return {.node = caller.node_number,
          .caller = caller.user_name,
          .time_left = live.last_counted.time_left,
          .activity = note.chatting ? "Chatting with the sysop" : note.activity,
          .idle_seconds = idle};
}

void Output::Delay(double seconds) {
  Present();
  clock.Delay(seconds);
}

}  // namespace vistrels
