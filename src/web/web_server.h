// vistrels-web's server: one libwebsockets event loop serving the pages over
// HTTP and the live screens over WebSocket, each watched call read through one
// view-only monitor connection fanned out to all its web watchers.
#pragma once
#include <string>

#include "web/web_options.h"

namespace vistrels {

/// Where the server finds the door's files, resolved from the options.
struct WebPaths {
  std::string run_directory;
  std::string top_ten_file;
  std::string hall_of_fame_file;
};

/// Serves until SIGTERM or SIGINT. Returns the exit status: 0 when stopped,
/// 1 when the address cannot be listened on.
int RunWebServer(const WebOptions& options, const WebPaths& paths);

}  // namespace vistrels
