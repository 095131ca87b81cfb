// The watched call's frames onto the screen, the keys back to the door, and
// the own line that names the monitor's keys.
#include "monitor/attached_view.h"

#include <cerrno>
#include <cstring>

#include "monitor/monitor_protocol.h"

namespace vistrels {
namespace {

constexpr double kNoticeSeconds = 5.0;
constexpr size_t kOwnLineWidth = 80;

// At most `width` characters of a UTF-8 text.
std::string CutToWidth(const std::string& text, size_t width) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted, so a cut falls only before the first byte of
    // a character. With width 1, "éa" counts 1 at é, skips its second byte, reaches 2 at "a" and
    // keeps the two bytes of é. Characters are counted, not screen columns.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++characters > width) return text.substr(0, i);
  }
  return text;
}

}  // namespace

bool AttachedView::Attach(const std::string& socket_path) {
  if (!connection_.Connect(socket_path)) {
    end_reason_ = "Node " + std::to_string(node_) + ": " + std::strerror(errno);
    if (errno == EACCES) end_reason_ += " (only the door's user or root may watch a call)";
    return false;
  }
  connection_.Send(FrameType::kWatch);
  return true;
}

void AttachedView::Update(double now) {
  for (const Frame& frame : connection_.Receive()) {
    switch (static_cast<FrameType>(frame.type)) {
      case FrameType::kScreen: ApplyScreen(screen_, frame.payload); break;
      case FrameType::kChanges: ApplyChanges(screen_, frame.payload); break;
      case FrameType::kBell: screen_.Bell(); break;
      case FrameType::kInfo: caller_ = DecodeSummary(frame.payload).caller; break;
      case FrameType::kKeyboard:
        // Only a payload of exactly one byte of value 1 gives this monitor the keyboard; an empty
        // or different one takes it away.
        holds_keyboard_ = frame.payload == std::string(1, '\1');
        ShowNotice(holds_keyboard_ ? "You have the keyboard" : "Another monitor has the keyboard",
                   now);
        break;
      case FrameType::kNotice: ShowNotice(frame.payload, now); break;
      // Kept until the owner sees Ended and asks for EndReason; an empty payload falls back to the
      // general text there.
      case FrameType::kEnd: end_reason_ = frame.payload; break;
      default: break;
    }
  }
}

ViewAction AttachedView::HandleKey(const std::string& key, double now) {
  // The monitor's own two keys are tested before the keyboard's holder, so they work while another
  // monitor holds it.
  if (key == std::string(1, kDetachKey)) return ViewAction::kDetach;
  if (key == std::string(1, kTakeKey)) {
    // Asking changes nothing here: holds_keyboard_ waits for the door's kKeyboard frame, and until
    // then other keys are still held back.
    connection_.Send(FrameType::kTake);
  } else if (holds_keyboard_) {
    connection_.Send(FrameType::kKey, key);
  } else {
    ShowNotice("Another monitor has the keyboard: Ctrl-T takes it", now);
  }
  return ViewAction::kNone;
}

std::string AttachedView::EndReason() const {
  if (!end_reason_.empty()) return end_reason_;
  return "Node " + std::to_string(node_) + ": the door closed the connection";
}

void AttachedView::ShowNotice(std::string text, double now) {
  // A newer notice replaces the current one and restarts its time: one shown at 100.0 is gone at
  // 105.0.
  notice_ = std::move(text);
  notice_until_ = now + kNoticeSeconds;
}

// A fresh notice comes first, so that it and the detach key both fit.
std::string AttachedView::OwnLine(double now) const {
  std::string node = " Node " + std::to_string(node_);
  if (now < notice_until_)
    return CutToWidth(node + " | " + notice_ + " | Ctrl-] detaches", kOwnLineWidth);
  std::string keyboard = holds_keyboard_ ? "your keyboard" : "watching: Ctrl-T takes the keyboard";
  // The cut takes from the end, so a long caller name costs the keyboard text before the detach
  // key.
  return CutToWidth(node + " " + caller_ + " | Ctrl-] detaches | " + keyboard, kOwnLineWidth);
}

}  // namespace vistrels
