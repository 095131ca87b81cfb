// The pages vistrels-web serves, as HTML: the live calls, the watch page
// (its cells drawn by the script from the screen messages), the top ten, the
// hall of fame and "not found". Every link is relative, so the pages work
// under any prefix the sysop's web server proxies them at.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "bulletin/top_ten_data.h"
#include "monitor/node_list.h"
#include "bulletin/hall_of_fame.h"

namespace vistrels {

/// The live calls, each linked to its watch page; names masked unless shown.
/// `problem` (when not empty) says why the run directory cannot be read.
std::string CallListPage(const std::vector<ListedCall>& calls, bool show_names,
                         const std::string& problem);

/// A call as it plays: the 80 x 25 cells, kept up to date over the WebSocket
/// at "live?node=N".
std::string WatchPage(int node);

/// The top ten from the door's data file; nullopt: there is none to read.
std::string TopTenPage(const std::optional<TopTenList>& list);

/// The seasons, newest first; nullopt with `problem`: the file is damaged.
std::string HallOfFamePage(const std::optional<std::vector<Season>>& seasons,
                           const std::string& problem);

std::string NotFoundPage();

/// A watch page's JSON member "call": the node, what the caller is doing,
/// minutes left, and the name when names are shown.
std::string CallMember(const CallSummary& summary, bool show_names);

}  // namespace vistrels
