// The RLogin protocol on the caller's line: the start's fields, window-size
// messages out of the stream, line ends as one CR.
#include "line/rlogin_filter.h"

namespace vistrels {
namespace {

constexpr std::string_view kWindowMarker =
    "\xff\xff"
    "ss";

uint16_t BigEndianAt(const std::string& bytes, size_t at) {
  auto high = static_cast<unsigned char>(bytes[at]);
  auto low = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<uint16_t>(high << 8 | low);
}

}  // namespace

std::string RloginFilter::Receive(std::string_view bytes) {
  std::string data;
  for (char byte : bytes) {
    if (stage_ == RloginStage::kRefused) break;
    if (stage_ == RloginStage::kStarting) {
      TakeStartByte(byte);
    } else {
      TakeDataByte(byte, data);
    }
  }
  return data;
}

void RloginFilter::TakeStartByte(char byte) {
  if (fields_ended_ < 0) {
    if (byte != '\0') {
      stage_ = RloginStage::kRefused;
      refusal_ = RloginRefusal::kNoLeadingNul;
      return;
    }
    fields_ended_ = 0;
    return;
  }
  std::string* fields[] = {&start_.client_user, &start_.server_user, &start_.terminal};
  std::string& field = *fields[fields_ended_];
  if (byte == '\0') {
    if (++fields_ended_ == 3) stage_ = RloginStage::kStarted;
    return;
  }
  if (field.size() == kLongestField) {
    stage_ = RloginStage::kRefused;
    refusal_ = RloginRefusal::kFieldTooLong;
    return;
  }
  field += byte;
}

// Bytes that begin like the window marker are held until they either finish
// a message or turn out to be the caller's data (then the first held byte is
// data and the rest is looked at again).
void RloginFilter::TakeDataByte(char byte, std::string& data) {
  message_ += byte;
  if (message_.size() > kMarkerSize) {
    if (message_.size() == kMessageSize) EndWindowMessage();
    return;
  }
  while (!message_.empty() && kWindowMarker.substr(0, message_.size()) != message_) {
    KeepData(message_.front(), data);
    message_.erase(0, 1);
  }
}

void RloginFilter::EndWindowMessage() {
  window_ = WindowSize{BigEndianAt(message_, 4), BigEndianAt(message_, 6), BigEndianAt(message_, 8),
                       BigEndianAt(message_, 10)};
  message_.clear();
}

void RloginFilter::KeepData(char byte, std::string& data) {
  bool line_end_rest = after_cr_ && (byte == '\n' || byte == '\0');
  after_cr_ = byte == '\r';
  if (!line_end_rest) data += byte;
}

}  // namespace vistrels
