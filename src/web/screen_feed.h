// The page's cell model: the caller's screen taken from the sysop screen a
// door streams, and what one web watcher is sent to bring its cells up to date.
#pragma once
#include <string>
#include <string_view>

#include "terminal/pc_screen.h"

namespace vistrels {

/// The caller's 80 x 25 screen as a web watcher sees it: the sysop screen
/// with its status rows (24 and 25, the sysop's details of the caller)
/// blank, as the caller has them, and `hidden_name` (when not blank)
/// masked wherever it shows.
PcScreen CallerView(const PcScreen& sysop_screen, std::string_view hidden_name);

/// What one watcher's page has been sent. Each message it makes brings the
/// page from what it was last sent to the screen given, so a watcher that
/// reads slowly skips the screens in between instead of queueing them.
class ScreenFeed {
 public:
  /// The JSON members `"cursor":[row,column,shown],"runs":[[row,column,
  /// "glyphs",[attributes]],...]` that turn the page's cells into `screen`
  /// (the first message carries every row), or "" when nothing differs.
  /// A run spans a row's changed cells, first to last.
  std::string Next(const PcScreen& screen);

 private:
  PcScreen sent_;
  bool started_ = false;
};

}  // namespace vistrels
