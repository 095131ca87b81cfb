// vistrels-web's command line: where it listens, whether callers' names
// show, and where the game and run directories are.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

enum class ListenKind { kTcp, kUnix };

/// A loopback address and port, or a Unix socket's path, for the sysop's web
/// server to proxy to.
struct ListenAddress {
  ListenKind kind = ListenKind::kTcp;
  std::string host = "127.0.0.1";
  int port = 8023;
  std::string path;  // ListenKind::kUnix
};

struct WebOptions {
  ListenAddress listen;
  bool show_names = false;
  std::string game_directory;  // "" until set: the working directory
  std::string run_directory;   // "" until set: $VISTRELS_RUN_DIR, else run in the game directory
  std::string top_ten_file = "Wexlan.BUL";  // in the board's files unless absolute
  std::string board_tag;  // "": the board the door runs on; else its files are in boards/<TAG>/
  bool help = false;
};

/// "HOST:PORT" with a loopback host (127.x.x.x, localhost, [::1]), or
/// "unix:/absolute/path"; nullopt otherwise.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

/// The options, or nullopt and the error when the arguments make no sense.
struct WebArguments {
  std::optional<WebOptions> options;
  std::string error;
};
WebArguments ParseWebArguments(const std::vector<std::string>& arguments);

std::string WebUsage();

}  // namespace vistrels
