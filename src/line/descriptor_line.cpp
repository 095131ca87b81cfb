// Byte moving on descriptors for the stdio and serial lines: buffered
// non-blocking reads, collected writes, carrier loss, and telnet and the
// caller's character set just above the descriptors.
#include "line/descriptor_line.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/ip_address.h"
#include "platform/signals.h"

namespace vistrels {

// Moves bytes between the door and a pair of descriptors. Input goes through Fill into buffer_,
// where Keep takes out telnet and RLogin matter and decodes UTF-8 before ReadChar hands it on.
// Output goes from Send through Collect into outgoing_, and Flush passes it to SendRaw for
// writing. Once lost_ is set, reading and writing stop until the next Attach. The telnet and
// RLogin start-up calls need an attached line, as they write and wait on it at once.
void DescriptorLine::Attach(int in_fd, int out_fd) {
  nothing_to_read_ = false;
  drained_ = false;
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  lost_ = false;
  TakeEndOfCallSignals();
}

// Output still collected must leave before the descriptors become -1, because SendRaw drops
// everything on a detached line.
void DescriptorLine::Detach() {
  if (lean_on_) lean_.Settle(outgoing_);
  Flush();
  in_fd_ = -1;
  out_fd_ = -1;
}

// Switching on twice keeps the first filter and its negotiation state, so the offer is not
// repeated; switching off discards both.
void DescriptorLine::SpeakTelnet(bool on) {
  if (!on) telnet_.reset();
  if (!on || telnet_) return;
  telnet_ = std::make_unique<TelnetFilter>();
  telnet_->OfferCharacterMode();
  // Replies are already telnet commands, so they bypass Flush, which would escape them as text.
  SendRaw(telnet_->TakeReplies());
  AwaitTelnetAnswers();
}

// The deadline is fixed once for the whole exchange. After the first input each further wait is
// also capped at kTelnetQuietMs, so a terminal that has gone silent does not hold up the call for
// the full time.
void DescriptorLine::AwaitTelnetAnswers() {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(kTelnetAnswerWaitMs);
  bool answered = false;
  while (telnet_->AwaitingAnswers() && !lost_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    int wait = static_cast<int>(left.count());
    if (answered && wait > kTelnetQuietMs) wait = kTelnetQuietMs;
    pollfd entry{in_fd_, POLLIN, 0};
    int ready = poll(&entry, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    drained_ = false;                   // the wait saw more to read
    if (ready <= 0 || !Fill()) return;  // Fill keeps whatever the caller typed meanwhile
    answered = true;
  }
}

template <typename Done>
void DescriptorLine::AwaitInput(int wait_ms, const Done& done) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  while (!done() && !lost_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    pollfd entry{in_fd_, POLLIN, 0};
    int ready = poll(&entry, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    // An earlier empty read may have left drained_ set, and Fill would then return without reading
    // what poll just announced.
    drained_ = false;
    Fill();
  }
}

// The user is asked for at most once per filter. Keys typed during the wait stay in buffer_ for
// ReadChar.
void DescriptorLine::AskTelnetUser() {
  if (!telnet_ || telnet_->UserAsked()) return;
  telnet_->AskForUser();
  SendRaw(telnet_->TakeReplies());
  AwaitInput(kTelnetUserWaitMs, [this] { return telnet_->UserSettled(); });
}

void DescriptorLine::SpeakRlogin() {
  if (rlogin_) return;
  // The filter must exist before the wait, since Keep feeds it the start as it arrives. If the
  // start is refused or incomplete the filter stays, so that Login can give the reason.
  rlogin_ = std::make_unique<RloginFilter>();
  AwaitInput(kRloginStartWaitMs, [this] { return rlogin_->Stage() != RloginStage::kStarting; });
  if (rlogin_->Stage() != RloginStage::kStarted) return;
  SendRaw(std::string(1, RloginFilter::kStartAnswer));
  AskWindowSize();
}

void DescriptorLine::AskWindowSize() {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getsockname(out_fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return;
  // The request travels as TCP urgent data, so pipes, terminals and local sockets are passed over.
  // The result of send is ignored: without a window size the call goes on.
  if (address.ss_family != AF_INET && address.ss_family != AF_INET6) return;
  send(out_fd_, &RloginFilter::kWindowSizeRequest, 1, MSG_OOB | MSG_NOSIGNAL);
}

// Meant to be read after SpeakRlogin or AskTelnetUser has done its waiting. A start still at
// kStarting is therefore reported as a refusal, and an RLogin filter takes precedence over a
// telnet user.
LineLogin DescriptorLine::Login() const {
  LineLogin login;
  if (rlogin_) {
    const RloginStart& start = rlogin_->Start();
    switch (rlogin_->Stage()) {
      case RloginStage::kStarted:
        login.source = LineLogin::Source::kRlogin;
        login.client_user = start.client_user;
        login.server_user = start.server_user;
        login.terminal = start.terminal;
        break;
      case RloginStage::kRefused:
        login.source = LineLogin::Source::kRefused;
        login.refusal = rlogin_->Refusal() == RloginRefusal::kNoLeadingNul
                            ? "the RLogin start does not begin with a NUL"
                            : "an RLogin start's field is longer than " +
                                  std::to_string(RloginFilter::kLongestField) + " bytes";
        break;
      case RloginStage::kStarting:
        login.source = LineLogin::Source::kRefused;
        login.refusal = lost_ ? "the line ended before the RLogin start was whole"
                              : "no whole RLogin start within " +
                                    std::to_string(kRloginStartWaitMs / 1000) + " seconds";
        break;
    }
  } else if (telnet_ && telnet_->User() && !telnet_->User()->empty()) {
    login.source = LineLogin::Source::kTelnetUser;
    login.server_user = *telnet_->User();
  }
  login.peer = PeerAddressOf(in_fd_);
  return login;
}

// True means that bytes were read, not that a key is waiting: the filters may have consumed them
// all.
bool DescriptorLine::Fill() {
  if (!Attached() || lost_ || nothing_to_read_) return false;
  // Once everything is consumed the buffer starts over and a new read is allowed. While bytes
  // remain unread, drained_ spares a system call on each check.
  if (begin_ == end_) {
    begin_ = end_ = 0;
    drained_ = false;
  }
  // With the buffer full, further input waits in the system until the reader has caught up.
  if (drained_ || end_ == buffer_.size()) return false;
  // Reads go on while they bring bytes, so an end of input right behind the
  // last bytes is found as soon as they are in.
  ssize_t got = read(in_fd_, buffer_.data() + end_, buffer_.size() - end_);
  if (got > 0) {
    Keep(static_cast<size_t>(got));
    return true;
  }
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    drained_ = true;
  } else if (got == 0 || errno != EINTR) {
    MarkLost();  // end of input or a dead device (EIO)
  }
  return false;
}

void DescriptorLine::Keep(size_t received) {
  if (!telnet_ && !rlogin_ && charset_ == CallerCharset::kCp437) {
    end_ += received;
    return;
  }
  auto* start = reinterpret_cast<char*>(buffer_.data() + end_);
  // Copied out because the decoded bytes are written back over the same place. Protocol bytes go
  // before UTF-8 decoding, which would otherwise take them for text. If the filters remove 3 of 5
  // bytes, end_ moves on by 2.
  std::string data(start, received);
  if (telnet_) data = telnet_->Receive(data);
  if (rlogin_) data = rlogin_->Receive(data);
  if (charset_ == CallerCharset::kUtf8) data = typed_utf8_.Decode(data);
  // Neither step ever makes the data longer than the bytes that carried it.
  end_ += data.copy(start, received);
  if (!telnet_) return;
  std::string replies = telnet_->TakeReplies();
  if (!replies.empty()) SendRaw(replies);
}

bool DescriptorLine::CheckCarrier() {
  if (!Attached()) return false;
  if (!lost_ && (CarrierSignalReceived() || CarrierDropped())) MarkLost();
  // Reading here, even with bytes still unread, is how an end of input gets noticed.
  Fill();
  return lost_;
}

bool DescriptorLine::NoCarrier() { return CheckCarrier(); }

bool DescriptorLine::CharWaiting() {
  if (!Attached()) return false;
  // The loss is raised only when the buffer is empty, so what the caller typed before hanging up
  // is still delivered.
  if (begin_ == end_ && CheckCarrier()) RaiseCarrierLoss();
  Fill();
  return begin_ < end_;
}

// Returns 0 both for no input and for a NUL byte; CharWaiting tells them apart.
int DescriptorLine::ReadChar() {
  if (!Attached()) return 0;
  if (begin_ == end_) Fill();
  if (begin_ == end_) return 0;
  return buffer_[begin_++];
}

void DescriptorLine::PurgeInput() {
  begin_ = end_ = 0;
  nothing_to_read_ = false;
  drained_ = false;
  if (!Attached()) return;
  // The bound keeps a caller who sends without pause from holding the door here. Each round still
  // passes through the filters, so telnet commands in the discarded input are answered.
  for (int rounds = 0; rounds < 64 && !lost_; ++rounds) {
    if (!Fill()) break;
    begin_ = end_ = 0;
  }
}

// A timeout and an interrupted wait both count as true; SendRaw tries again and measures the stall
// itself. False means that the descriptor reported an error or hang-up, or that poll failed.
bool DescriptorLine::WaitWritable(int timeout_ms) {
  pollfd entry{out_fd_, POLLOUT, 0};
  int ready = poll(&entry, 1, timeout_ms);
  if (ready < 0) return errno == EINTR;
  return (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

void DescriptorLine::Send(std::string_view bytes) {
  if (!Attached()) return;
  if (lost_) {
    RaiseCarrierLoss();
    return;
  }
  if (lean_on_) {
    std::string lean;
    lean_.Push(bytes, lean);
    Collect(lean);
  } else {
    Collect(bytes);
  }
  if (outgoing_.size() >= kFlushSize) Flush();
}

void DescriptorLine::Collect(std::string_view cp437) {
  // Translated as sent, so a change of character set applies from the next
  // byte on; escaped as written, below everything else.
  if (charset_ == CallerCharset::kUtf8) {
    outgoing_ += Cp437ToUtf8(cp437);
  } else {
    outgoing_.append(cp437);
  }
}

void DescriptorLine::Flush() {
  if (lean_on_) {
    std::string cursor;
    lean_.Flush(cursor);
    Collect(cursor);
  }
  if (outgoing_.empty()) return;
  std::string bytes;
  // Emptied before the write, so these bytes cannot go out a second time however SendRaw ends.
  bytes.swap(outgoing_);
  // Escaping comes after the character set translation, so it covers the bytes actually sent.
  SendRaw(telnet_ ? telnet_->Escape(bytes) : bytes);
}

void DescriptorLine::SendRaw(std::string_view bytes) {
  if (!Attached()) return;
  using Clock = std::chrono::steady_clock;
  // Restarted by every partial write: a slow line may take as long as it needs, and only
  // kStalledWriteMs without one byte accepted ends the call.
  auto last_progress = Clock::now();
  while (!bytes.empty() && !lost_) {
    if (CarrierSignalReceived()) break;
    ssize_t sent = write(out_fd_, bytes.data(), bytes.size());
    if (sent > 0) {
      bytes.remove_prefix(static_cast<size_t>(sent));
      last_progress = Clock::now();
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;  // EPIPE, EIO: gone
    auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_progress);
    int left = kStalledWriteMs - static_cast<int>(waited.count());
    if (left <= 0 || !WaitWritable(left)) break;
  }
  // Any break above leaves bytes unsent, which counts as a lost line; a carrier signal does so
  // even when everything was written.
  if (!bytes.empty() || lost_ || CarrierSignalReceived()) {
    MarkLost();
    RaiseCarrierLoss();
  }
}

// poll ignores an entry of -1, so a lost line does not wake a waiting loop again and again.
int DescriptorLine::PollFd() const { return Attached() && !lost_ ? in_fd_ : -1; }

}  // namespace vistrels
