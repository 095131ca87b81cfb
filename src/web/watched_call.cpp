// Taking in a watched call's frames and keeping the caller's view of its screen.
#include "web/watched_call.h"

#include "monitor/node_list.h"
#include "web/screen_feed.h"

namespace vistrels {

// Connects to a door's socket, asks to view, and folds the frames that arrive into a summary, a
// screen and an end reason. Take applies the whole batch before it derives the caller's view, so a
// summary and a screen in one batch both count, whatever their order.
bool WatchedCall::Open(const std::string& socket_path) {
  if (!connection_.Connect(socket_path)) return false;
  connection_.Send(FrameType::kView);
  return true;
}

bool WatchedCall::Take() {
  bool was_ended = Ended(), changed = false;
  for (const Frame& frame : connection_.Receive()) Apply(frame, changed);
  // A new summary rebuilds the view too, since the name to mask comes from it.
  if (changed && has_screen_)
    view_ = CallerView(screen_, show_names_ ? "" : Narrow(summary_.caller));
  return changed || Ended() != was_ended;
}

void WatchedCall::Apply(const Frame& frame, bool& changed) {
  switch (static_cast<FrameType>(frame.type)) {
    case FrameType::kInfo:
      summary_ = DecodeSummary(frame.payload);
      changed = true;
      break;
    case FrameType::kScreen:
      has_screen_ = ApplyScreen(screen_, frame.payload) || has_screen_;
      changed = true;
      break;
    case FrameType::kChanges:
      // Changes build on a full screen, so those before the first are dropped. ApplyChanges stands
      // left of || so that it runs even when changed is already true.
      if (has_screen_) changed = ApplyChanges(screen_, frame.payload) || changed;
      break;
    case FrameType::kEnd: end_reason_ = frame.payload; break;
    default: break;  // bells, the keyboard, notices: not for the web
  }
}

std::string WatchedCall::EndReason() const {
  return end_reason_.empty() ? "The call has ended" : end_reason_;
}

}  // namespace vistrels
