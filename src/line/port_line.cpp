// The line the door opens: the stdio line in FOSSIL mode, the serial line in
// direct mode, behind one interface.
#include "line/port_line.h"

namespace vistrels {

PortLine::PortLine(const PortLineSettings& settings, int in_fd, int out_fd)
    : stdio_(in_fd, out_fd), serial_(settings.com_devices) {
  // Both inner lines need their event enabled, since TakeCarrierEvent returns false while it is
  // off and PassOnEvent would then find nothing. Whether the door hears of a loss still depends on
  // this line's own flag.
  stdio_.EnableCarrierEvent(true);
  serial_.EnableCarrierEvent(true);
  stdio_.UseLeanOutput(settings.lean_output);
  serial_.UseLeanOutput(settings.lean_output);
}

int PortLine::Open(const PortSettings& settings) {
  // Must come before active_ changes: afterwards nothing would point to the line that was open,
  // and it would stay attached.
  Close();
  active_ = settings.fossil ? static_cast<Line*>(&stdio_) : &serial_;
  return active_->Open(settings);
}

void PortLine::Close() {
  if (active_) active_->Close();
  active_ = nullptr;
}

bool PortLine::IsOpen() const { return active_ && active_->IsOpen(); }

// Callers check active_ for null first. Taking the event clears it on the inner line, so one loss
// is raised here once.
void PortLine::PassOnEvent() {
  if (active_->TakeCarrierEvent()) RaiseCarrierLoss();
}

void PortLine::PurgeInput() {
  if (active_) active_->PurgeInput();
}

bool PortLine::CharWaiting() {
  if (!active_) return false;
  bool waiting = active_->CharWaiting();
  PassOnEvent();
  return waiting;
}

int PortLine::ReadChar() { return active_ ? active_->ReadChar() : 0; }

void PortLine::Send(std::string_view bytes) {
  if (!active_) return;
  active_->Send(bytes);
  PassOnEvent();
}

void PortLine::Flush() {
  if (!active_) return;
  active_->Flush();
  PassOnEvent();
}

// Only answers the question; a loss found here is passed on by the next CharWaiting, Send or
// Flush, if the inner line raised it.
bool PortLine::NoCarrier() { return active_ && active_->NoCarrier(); }

int PortLine::PollFd() const { return active_ ? active_->PollFd() : -1; }

void PortLine::SetNothingToRead(bool nothing) {
  if (active_) active_->SetNothingToRead(nothing);
}

bool PortLine::InputBuffered() const { return active_ && active_->InputBuffered(); }

void PortLine::SetCharset(CallerCharset charset) {
  stdio_.SetCharset(charset);
  serial_.SetCharset(charset);
}

}  // namespace vistrels
