#pragma once
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace vistrels {

/// The telnet protocol on a connection the BBS has already negotiated: takes
/// the received stream apart into the caller's data and the peer's commands,
/// and escapes data for sending. The door never starts a negotiation. It
/// answers the peer's proposals, keeping only what a BBS sets up for a door
/// (we echo and suppress go-ahead, binary both ways), so a late answer to the
/// BBS's own negotiation does not undo it; everything else is refused.
class TelnetFilter {
 public:
  TelnetFilter();
  ~TelnetFilter();
  TelnetFilter(const TelnetFilter&) = delete;
  TelnetFilter& operator=(const TelnetFilter&) = delete;

  /// The data bytes among the received bytes: every command and
  /// subnegotiation removed, IAC IAC read as one 0xFF. A sequence split
  /// between two calls is resumed by the second.
  std::string Receive(std::string_view bytes);
  /// The answers to the peer's negotiation that Receive calls produced since
  /// the last take, ready to send as they are (not to be escaped).
  std::string TakeReplies();
  /// The data bytes ready to send: every 0xFF doubled.
  std::string Escape(std::string_view bytes);

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);

  telnet_t* telnet_;
  std::string data_;
  std::string replies_;
  std::string* sink_ = &replies_;  // where bytes for the peer go
};

}  // namespace vistrels
