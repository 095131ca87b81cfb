// Byte moving on descriptors for the stdio and serial lines: buffered
// non-blocking reads, collected writes, carrier loss, and telnet and the
// caller's character set just above the descriptors.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "line/line.h"
#include "line/rlogin_filter.h"
#include "line/telnet_filter.h"
#include "terminal/lean_output.h"

namespace vistrels {

/// The half of a line that moves bytes over descriptors, shared by the stdio
/// and the serial line: non-blocking reads of whole blocks, handed out a
/// byte at a time, output collected and written once per screen with a
/// bounded wait, and the lost carrier those find. A lost carrier is an end
/// of input, EIO, a failed write, SIGHUP or SIGTERM, or whatever the device
/// itself reports (CarrierDropped). Once lost, it stays lost until the next
/// Attach; CharWaiting and Send raise the event.
/// A line told to speak telnet offers character mode when it starts, sees
/// only the caller's data in what it receives and escapes what it sends.
/// A line told to speak RLogin reads the client's start first (within
/// kRloginStartWaitMs), answers it and asks for the window size; from then on
/// it sees only the caller's data.
/// For a UTF-8 caller the bytes are translated below telnet: CP437 to UTF-8
/// just before they are escaped, typed UTF-8 to CP437 just after telnet.
/// Unless told otherwise, what is sent goes through the lean output stage
/// first (LeanOutput, on the door's CP437 bytes, above the translation),
/// which keeps the caller's screen as the door's bytes would have left it in
/// fewer bytes.
class DescriptorLine : public Line {
 public:
  /// A write that cannot progress for this long counts as a lost carrier.
  static constexpr int kStalledWriteMs = 10000;
  /// Collected output that reaches this size is written without waiting for
  /// the next Flush.
  static constexpr size_t kFlushSize = 4096;
  /// The longest wait for a telnet peer's answers to the door's offers, and
  /// the quiet after some answers that shows the peer has said all it will.
  static constexpr int kTelnetAnswerWaitMs = 1000;
  static constexpr int kTelnetQuietMs = 100;
  /// The most one read takes in: a flood of input costs a read a block.
  static constexpr size_t kInputBlock = 4096;
  /// The longest wait for a whole RLogin start, and for a telnet client's
  /// answer to the question for its USER.
  static constexpr int kRloginStartWaitMs = 5000;
  static constexpr int kTelnetUserWaitMs = 2000;

  void PurgeInput() override;
  bool CharWaiting() override;
  int ReadChar() override;
  /// Collects the bytes; they go out at the next Flush, or at once when
  /// enough have gathered.
  void Send(std::string_view bytes) override;
  void Flush() override;
  bool NoCarrier() override;
  int PollFd() const override;
  bool InputBuffered() const override { return begin_ < end_; }
  void SetCharset(CallerCharset charset) override { charset_ = charset; }
  /// Off: the door's bytes go out exactly as sent.
  void UseLeanOutput(bool on) { lean_on_ = on; }
  void SetNothingToRead(bool nothing) override { nothing_to_read_ = nothing; }
  LineLogin Login() const override;

 protected:
  /// Starts moving bytes on the descriptors (which must already be
  /// non-blocking) with a fresh carrier.
  void Attach(int in_fd, int out_fd);
  /// Writes out the collected output and stops moving bytes; buffered
  /// input is kept for the next Attach.
  void Detach();
  bool Attached() const { return in_fd_ != -1; }
  bool NothingToRead() const { return nothing_to_read_; }
  /// Turns the telnet protocol on or off on an attached line. Turning it on
  /// sends the door's offers and gives the peer a moment to answer them, so
  /// the caller's terminal is in character mode before the door asks it
  /// anything. Turning it on again keeps the protocol state: nothing is
  /// offered twice, and a command split across a re-attach is still removed.
  void SpeakTelnet(bool on);
  /// Asks a telnet line's client for its USER once, and waits a moment for it.
  void AskTelnetUser();
  /// Turns RLogin on, for the rest of the call: reads the client's start
  /// and, when it is whole, answers it. On again keeps the protocol state.
  void SpeakRlogin();
  /// The device's own carrier report, asked on every NoCarrier.
  virtual bool CarrierDropped() { return false; }
  /// Checks every source of a lost carrier; true when it is gone.
  bool CheckCarrier();

 private:
  /// Reads what the descriptor has into the buffer; true when it had bytes
  /// (with telnet, those may all have been commands). Once a read finds the
  /// descriptor empty, the buffered bytes are handed out before it is read
  /// again, so that taking them costs no system call a byte.
  bool Fill();
  /// Takes in the bytes just read at the buffer's end, keeping only data.
  void Keep(size_t received);
  /// Adds the door's (or the lean stage's) bytes to the collected output, in
  /// the caller's character set.
  void Collect(std::string_view cp437);
  void SendRaw(std::string_view bytes);
  /// Reads the peer's answers to the door's offers: until it has accepted
  /// them all, has gone quiet after answering, or the longest wait is over.
  void AwaitTelnetAnswers();
  /// Reads what arrives until `done` is true, the line is lost or the wait
  /// is over.
  template <typename Done>
  void AwaitInput(int wait_ms, const Done& done);
  /// The urgent byte that asks an RLogin client for its window size, on a
  /// TCP socket (elsewhere the client sends it unasked, if at all).
  void AskWindowSize();
  void MarkLost() { lost_ = true; }
  bool WaitWritable(int timeout_ms);

  int in_fd_ = -1;
  int out_fd_ = -1;
  bool lost_ = false;
  bool nothing_to_read_ = false;  // the last wait saw nothing: no read until the next
  bool drained_ = false;          // a read found nothing: none until the buffer is used up
  std::array<unsigned char, kInputBlock> buffer_{};
  size_t begin_ = 0, end_ = 0;
  std::string outgoing_;  // sent, not yet written
  bool lean_on_ = true;
  LeanOutput lean_;  // kept across a re-attach: the caller's screen stays as it was
  std::unique_ptr<TelnetFilter> telnet_;
  std::unique_ptr<RloginFilter> rlogin_;
  CallerCharset charset_ = CallerCharset::kCp437;
  Utf8ToCp437 typed_utf8_;
};

}  // namespace vistrels
