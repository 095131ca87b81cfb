/*
 * Wraps one libtelnet session whose callback sorts what comes out of it. Received data bytes
 * gather in data_, while bytes meant for the peer go wherever sink_ points, which is replies_
 * except while Escape runs. Answers made during Receive therefore pile up until TakeReplies
 * empties them.
 */
#include "platform/telnet_filter.h"

#include <libtelnet.h>

#include <new>
#include <utility>

namespace vistrels {
namespace {

const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

}  // namespace

TelnetFilter::TelnetFilter() : telnet_(telnet_init(kOptions, &OnEvent, 0, this)) {
  if (!telnet_) throw std::bad_alloc();
}

TelnetFilter::~TelnetFilter() { telnet_free(telnet_); }

void TelnetFilter::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  auto& filter = *static_cast<TelnetFilter*>(self);
  // Commands, negotiations and subnegotiations are for the BBS's setup, not
  // the door; libtelnet has already answered what needs an answer.
  if (event->type == TELNET_EV_DATA) filter.data_.append(event->data.buffer, event->data.size);
  if (event->type == TELNET_EV_SEND) filter.sink_->append(event->data.buffer, event->data.size);
}

std::string TelnetFilter::Receive(std::string_view bytes) {
  data_.clear();
  telnet_recv(telnet_, bytes.data(), bytes.size());
  // The move leaves data_ in an unspecified state, which is why the next call clears it first.
  return std::move(data_);
}

std::string TelnetFilter::TakeReplies() { return std::exchange(replies_, {}); }

std::string TelnetFilter::Escape(std::string_view bytes) {
  std::string escaped;
  // OnEvent runs inside telnet_send, so sink_ needs to point at this local string only until that
  // call returns.
  sink_ = &escaped;
  telnet_send(telnet_, bytes.data(), bytes.size());
  sink_ = &replies_;
  return escaped;
}

}  // namespace vistrels
