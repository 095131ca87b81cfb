// Fakes of the platform (clock, line, input wait, sysop terminal) that
// scripted sessions run the door on.
#include "support/fakes.h"

#include <algorithm>
#include <ctime>

namespace vistrels::testing {

// Runs sessions on simulated time: Receive and Press stamp input with a moment in elapsed seconds,
// reads hand it out once the clock reaches that moment, and WaitForInput jumps the clock towards
// the next stamp. Delayed input stays hidden until something advances the clock.
FakeClock::FakeClock(LocalTime start) : start_(start) {}

LocalTime FakeClock::Now() const {
  std::tm tm{};
  tm.tm_year = start_.year - 1900;
  tm.tm_mon = start_.month - 1;
  tm.tm_mday = start_.day;
  tm.tm_hour = start_.hour;
  tm.tm_min = start_.minute;
  tm.tm_sec = start_.second;
  double total = start_.fraction + elapsed_;
  // Whole seconds go into tm_sec and the rest stays the fraction: 10:00:59 with fraction 0.5 and
  // 0.75 elapsed gives second 60 and 0.25, which timegm turns into 10:01:00.
  long whole = static_cast<long>(total);
  tm.tm_sec += static_cast<int>(whole);
  timegm(&tm);  // normalises the fields
  return LocalTime{tm.tm_year + 1900,
                   tm.tm_mon + 1,
                   tm.tm_mday,
                   tm.tm_hour,
                   tm.tm_min,
                   tm.tm_sec,
                   total - static_cast<double>(whole)};
}

void FakeClock::Delay(double seconds) {
  if (seconds <= 0) return;
  elapsed_ += seconds;
  total_delay += seconds;
}

void FakeClock::Set(int hour, int minute, int second) {
  start_.hour = hour;
  start_.minute = minute;
  start_.second = second;
  start_.fraction = 0;
  // Queued input keeps its old stamp, so a byte stamped 30 now falls due 30 seconds after this
  // call.
  elapsed_ = 0;
}

int FakeLine::Open(const PortSettings& settings) {
  ++opens;
  last_settings = settings;
  open_ = true;
  if (!settings.fossil) return 0;
  return fossil_answers ? kFossilAnswer : 0;
}

void FakeLine::PurgeInput() {
  while (Available()) incoming_.pop_front();
}

bool FakeLine::Available() const {
  return !incoming_.empty() && incoming_.front().at <= clock_.Elapsed();
}

bool FakeLine::CharWaiting() {
  if (open_ && !carrier) {
    RaiseCarrierLoss();
    return false;
  }
  return open_ && Available();
}

int FakeLine::ReadChar() {
  if (!open_ || !Available()) return 0;
  Scheduled& front = incoming_.front();
  // The unsigned cast returns byte 0xFF as 255, not -1. Reading index 0 relies on Receive queueing
  // no empty entry and on the pop below.
  int byte = static_cast<unsigned char>(front.bytes[0]);
  ++chars_read;
  front.bytes.erase(0, 1);
  if (front.bytes.empty()) incoming_.pop_front();
  return byte;
}

void FakeLine::Send(std::string_view bytes) {
  if (!open_) return;
  if (!carrier) {
    RaiseCarrierLoss();
    return;
  }
  sent.append(bytes);
}

void FakeLine::Receive(const std::string& bytes, double delay) {
  double at = clock_.Elapsed() + delay;
  // Keeps stamps in order, so that looking at the front entry is enough: after bytes due at 5,
  // later ones meant for 1 also wait until 5.
  if (!incoming_.empty()) at = std::max(at, incoming_.back().at);
  if (!bytes.empty()) incoming_.push_back({at, bytes});
}

double FakeLine::NextInputAt() const { return incoming_.empty() ? -1 : incoming_.front().at; }

std::string FakeTerminal::ReadKey() {
  // Runs before the queue is looked at, so a key the hook presses without delay can be returned by
  // this same call.
  if (on_read) on_read();
  if (keys_.empty() || keys_.front().at > clock_.Elapsed()) return "";
  std::string key = keys_.front().bytes;
  keys_.pop_front();
  return key;
}

void FakeTerminal::Press(const std::string& key, double delay) {
  double at = clock_.Elapsed() + delay;
  if (!keys_.empty()) at = std::max(at, keys_.back().at);
  keys_.push_back({at, key});
}

void FakeTerminal::PressExtended(int scan_code, double delay) {
  Press(std::string(1, '\0') + static_cast<char>(scan_code), delay);
}

double FakeTerminal::NextKeyAt() const { return keys_.empty() ? -1 : keys_.front().at; }

void FakeInputWait::WaitForInput(double max_seconds) {
  ++waits;
  if (line_.Unflushed() > 0) ++unflushed_waits;
  double now = clock_.Elapsed();
  double until = now + max_seconds;
  double line_next = line_.IsOpen() ? line_.NextInputAt() : -1;
  // Overdue input ends the wait at once: at 10 with a maximum of 5, a line stamp of 12 cuts the
  // end from 15 to 12, then a key stamp of 8 counts as 10 and the clock stays put.
  for (double next : {line_next, terminal_.NextKeyAt()})
    if (next >= 0) until = std::min(until, std::max(next, now));
  clock_.Advance(until - now);
}

}  // namespace vistrels::testing
