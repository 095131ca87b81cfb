// The telnet protocol on the caller's socket, through libtelnet: offers,
// answers, the caller's data out of the stream, 0xFF doubled on output.
#include "line/telnet_filter.h"

#include <libtelnet.h>

#include <iterator>
#include <new>
#include <string_view>
#include <utility>

namespace vistrels {
namespace {

const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

// What a BBS sends a telnet caller first, in its order: the server echoes
// and both sides drop go-ahead (character mode), then 8-bit data both ways.
struct Offer {
  unsigned char command;
  unsigned char option;
};
constexpr Offer kOffers[] = {
    {TELNET_WILL, TELNET_TELOPT_ECHO}, {TELNET_WILL, TELNET_TELOPT_SGA},
    {TELNET_DO, TELNET_TELOPT_SGA},    {TELNET_WILL, TELNET_TELOPT_BINARY},
    {TELNET_DO, TELNET_TELOPT_BINARY},
};

}  // namespace

TelnetFilter::TelnetFilter() : telnet_(telnet_init(kOptions, &OnEvent, 0, this)) {
  if (!telnet_) throw std::bad_alloc();
}

TelnetFilter::~TelnetFilter() { telnet_free(telnet_); }

void TelnetFilter::OfferCharacterMode() {
  for (size_t i = 0; i < std::size(kOffers); ++i) {
    unanswered_ |= static_cast<uint8_t>(1u << i);
    telnet_negotiate(telnet_, kOffers[i].command, kOffers[i].option);
  }
}

// The acceptance of our WILL comes as DO, of our DO as WILL.
void TelnetFilter::NoteAnswer(unsigned char answered_command, unsigned char option) {
  for (size_t i = 0; i < std::size(kOffers); ++i)
    if (kOffers[i].command == answered_command && kOffers[i].option == option)
      unanswered_ &= static_cast<uint8_t>(~(1u << i));
}

void TelnetFilter::AskForUser() {
  if (user_asked_) return;
  user_asked_ = true;
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_NEW_ENVIRON);
}

void TelnetFilter::NoteEnvironment(const telnet_event_t& event) {
  if (!user_asked_ || event.environ.cmd != TELNET_ENVIRON_IS) return;
  user_settled_ = true;
  for (size_t i = 0; i < event.environ.size; ++i) {
    const telnet_environ_t& value = event.environ.values[i];
    if (value.type == TELNET_ENVIRON_VAR && value.var && std::string_view(value.var) == "USER")
      user_ = value.value ? value.value : "";
  }
}

void TelnetFilter::KeepEnvironmentByte(char byte) {
  if (!in_environment_) return;
  environment_ += byte;
  if (environment_.size() > kLongestEnvironment) in_environment_ = false;
}

void TelnetFilter::KeepData(std::string_view bytes) {
  for (char byte : bytes) {
    bool line_end_rest = after_cr_ && (byte == '\n' || byte == '\0');
    after_cr_ = byte == '\r';
    if (!line_end_rest) data_ += byte;
  }
}

void TelnetFilter::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  auto& filter = *static_cast<TelnetFilter*>(self);
  // libtelnet has already answered what needs an answer; the rest of the
  // commands and every subnegotiation are not for the door.
  switch (event->type) {
    case TELNET_EV_DATA: filter.KeepData({event->data.buffer, event->data.size}); break;
    case TELNET_EV_SEND: filter.sink_->append(event->data.buffer, event->data.size); break;
    case TELNET_EV_IAC:
      if (event->iac.cmd == TELNET_EC) filter.KeepData("\b");
      break;
    case TELNET_EV_DO: filter.NoteAnswer(TELNET_WILL, event->neg.telopt); break;
    case TELNET_EV_WILL:
      filter.NoteAnswer(TELNET_DO, event->neg.telopt);
      if (event->neg.telopt == TELNET_TELOPT_NEW_ENVIRON && filter.user_asked_) {
        static constexpr char kSendUser[] = {
            TELNET_ENVIRON_SEND, TELNET_ENVIRON_VAR, 'U', 'S', 'E', 'R'};
        telnet_subnegotiation(filter.telnet_, TELNET_TELOPT_NEW_ENVIRON, kSendUser,
                              sizeof kSendUser);
      }
      break;
    case TELNET_EV_ENVIRON: filter.NoteEnvironment(*event); break;
    default: break;
  }
}

// A command after IAC (other than SB) is kept for libtelnet with its IAC;
// WILL to DONT are followed by an option.
void TelnetFilter::KeepCommand(unsigned char byte, std::string& kept) {
  scan_ = byte >= TELNET_WILL && byte <= TELNET_DONT ? Scan::kOption : Scan::kData;
  command_ = byte;
  kept += static_cast<char>(TELNET_IAC);
}

// The received bytes without their subnegotiations: none is for the door,
// and libtelnet would act on some (a compression start makes it inflate the
// rest of the stream) and read the rest of one longer than its buffer as
// data. A command inside one ends it, as libtelnet reads it.
std::string TelnetFilter::WithoutSubnegotiations(std::string_view bytes) {
  std::string kept;
  kept.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    switch (scan_) {
      case Scan::kData:
        if (byte == TELNET_IAC) {
          scan_ = Scan::kCommand;
          continue;  // kept with the byte after it, unless that begins a subnegotiation
        }
        break;
      case Scan::kCommand:
        if (byte == TELNET_SB) {
          scan_ = Scan::kSubnegotiationOption;
          continue;
        }
        KeepCommand(byte, kept);
        break;
      case Scan::kOption:
        // libtelnet reports no refusal of an offer; this one is waited for.
        if (user_asked_ && command_ == TELNET_WONT && byte == TELNET_TELOPT_NEW_ENVIRON)
          user_settled_ = true;
        scan_ = Scan::kData;
        break;
      case Scan::kSubnegotiationOption:
        scan_ = Scan::kSubnegotiation;
        // The answer to our question for USER is the one kept for libtelnet.
        in_environment_ = user_asked_ && byte == TELNET_TELOPT_NEW_ENVIRON;
        environment_.assign({static_cast<char>(TELNET_IAC), static_cast<char>(TELNET_SB)});
        KeepEnvironmentByte(c);
        continue;
      case Scan::kSubnegotiation:
        if (byte == TELNET_IAC) {
          scan_ = Scan::kSubnegotiationCommand;
        } else {
          KeepEnvironmentByte(c);
        }
        continue;
      case Scan::kSubnegotiationCommand:
        if (byte == TELNET_IAC) {  // a 255 of its data
          scan_ = Scan::kSubnegotiation;
          KeepEnvironmentByte(c);
          KeepEnvironmentByte(c);
          continue;
        }
        if (byte == TELNET_SE) {
          scan_ = Scan::kData;
          KeepEnvironmentByte(static_cast<char>(TELNET_IAC));
          KeepEnvironmentByte(c);
          if (in_environment_) kept += environment_;
          in_environment_ = false;
          continue;
        }
        in_environment_ = false;
        if (byte == TELNET_SB) {
          scan_ = Scan::kSubnegotiationOption;
          continue;
        }
        KeepCommand(byte, kept);
        break;
    }
    kept += c;
  }
  return kept;
}

std::string TelnetFilter::Receive(std::string_view bytes) {
  data_.clear();
  std::string kept = WithoutSubnegotiations(bytes);
  telnet_recv(telnet_, kept.data(), kept.size());
  return std::move(data_);
}

std::string TelnetFilter::TakeReplies() { return std::exchange(replies_, {}); }

std::string TelnetFilter::Escape(std::string_view bytes) {
  std::string escaped;
  sink_ = &escaped;
  telnet_send(telnet_, bytes.data(), bytes.size());
  sink_ = &replies_;
  return escaped;
}

}  // namespace vistrels
