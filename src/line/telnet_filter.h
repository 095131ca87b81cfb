// The telnet protocol on the caller's socket, through libtelnet: the door's
// offers of character mode, the caller's data out of the received stream,
// and 0xFF doubled on the way out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace vistrels {

/// The telnet protocol on the connection a BBS hands over. The door offers
/// what a BBS offers a door's caller (it echoes and suppresses go-ahead,
/// binary both ways, so CP437 bytes pass) and answers the peer's proposals
/// by the same list, refusing everything else; libtelnet's option states
/// keep either side from looping on a negotiation, and an answer that comes
/// late to a negotiation the BBS started does not undo it.
class TelnetFilter {
 public:
  TelnetFilter();
  ~TelnetFilter();
  TelnetFilter(const TelnetFilter&) = delete;
  TelnetFilter& operator=(const TelnetFilter&) = delete;

  /// Queues the door's offers among the replies (send them with TakeReplies).
  void OfferCharacterMode();
  /// True until the peer has accepted every offer. (libtelnet reports no
  /// refusal of an offer, so a peer that refuses one keeps this true.)
  bool AwaitingAnswers() const { return unanswered_ != 0; }
  /// Queues the question for the client's USER variable (NEW-ENVIRON, as
  /// `telnet -l NAME` answers it); from now on that one subnegotiation is
  /// read, up to kLongestEnvironment bytes.
  void AskForUser();
  bool UserAsked() const { return user_asked_; }
  /// True once the client has answered the question or refused NEW-ENVIRON.
  bool UserSettled() const { return user_settled_; }
  /// The USER the client sent, if it sent one.
  const std::optional<std::string>& User() const { return user_; }

  /// The data bytes among the received bytes: every command and
  /// subnegotiation removed (one of any length, to its IAC SE), IAC IAC read
  /// as one 0xFF, the end of a line
  /// (CR LF, CR NUL or CR alone) as one CR, the Erase Character command as a
  /// backspace. A sequence split between two calls is resumed by the second.
  std::string Receive(std::string_view bytes);
  /// The offers and the answers to the peer's negotiation queued since the
  /// last take, ready to send as they are (not to be escaped).
  std::string TakeReplies();
  /// The data bytes ready to send: every 0xFF doubled.
  std::string Escape(std::string_view bytes);

  /// The longest NEW-ENVIRON subnegotiation read; a longer one is dropped.
  static constexpr size_t kLongestEnvironment = 512;

 private:
  // Where the received stream is, as far as finding its subnegotiations.
  enum class Scan {
    kData,
    kCommand,
    kOption,
    kSubnegotiationOption,  // the byte after IAC SB, taken as it is (255 too)
    kSubnegotiation,
    kSubnegotiationCommand,
  };

  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  std::string WithoutSubnegotiations(std::string_view bytes);
  void KeepCommand(unsigned char byte, std::string& kept);
  void KeepData(std::string_view bytes);
  void NoteAnswer(unsigned char answered_command, unsigned char option);
  void NoteEnvironment(const telnet_event_t& event);
  void KeepEnvironmentByte(char byte);

  telnet_t* telnet_;
  std::string data_;
  std::string replies_;
  std::string* sink_ = &replies_;  // where bytes for the peer go
  bool after_cr_ = false;          // the last data byte was a CR
  Scan scan_ = Scan::kData;
  unsigned char command_ = 0;  // the command of the option being scanned
  uint8_t unanswered_ = 0;     // one bit per offer not yet accepted
  bool user_asked_ = false;
  bool user_settled_ = false;
  std::optional<std::string> user_;
  bool in_environment_ = false;  // inside a NEW-ENVIRON subnegotiation being kept
  std::string environment_;      // its bytes so far, from IAC SB on
};

}  // namespace vistrels
