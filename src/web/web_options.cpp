// Reading vistrels-web's options: --listen, --show-names, --game-dir,
// --run-dir, --top-ten and --help.
#include "web/web_options.h"

#include <charconv>

#include "files/board_space.h"
#include "settings/command_line.h"

namespace vistrels {
namespace {

// Turns the command line into a WebOptions, or into an error that quotes an argument.
// ParseWebArguments tries the option names in turn through Value, which steps the index on when
// the value is a separate argument, and ParseListenAddress lets through just a loopback host with
// a port or an absolute Unix socket path. When an option is repeated, the last one counts.
bool LoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  if (host.substr(0, 4) != "127.") return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

// The end check refuses trailing text: "8023" gives 8023, while "8023x", "0", "65536" and an empty
// text give nullopt.
std::optional<int> Port(std::string_view text) {
  int port = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc{} || end != text.data() + text.size() || port < 1 || port > 65535)
    return std::nullopt;
  return port;
}

// The value of "--name=value" or of "--name value" (advancing i); nullopt
// when the argument is another option.
std::optional<std::string> Value(const std::vector<std::string>& arguments, size_t& i,
                                 std::string_view name) {
  std::string_view argument = arguments[i];
  if (argument.substr(0, name.size()) != name) return std::nullopt;
  // "--run-dir=x" gives "x" and "--run-dir=" an empty value. "--run-dirs" passes neither this test
  // nor the next, so it is no match.
  if (argument.size() > name.size() && argument[name.size()] == '=')
    return std::string(argument.substr(name.size() + 1));
  // The next argument is taken whatever it looks like, even when it starts with a dash. A name
  // that comes last, with no value, gives nullopt and ends as an unexpected argument.
  if (argument.size() == name.size() && i + 1 < arguments.size()) return arguments[++i];
  return std::nullopt;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
  ListenAddress address;
  if (text.substr(0, 5) == "unix:") {
    address.kind = ListenKind::kUnix;
    address.path = std::string(text.substr(5));
    // A Unix socket address has room for a short path only (108 bytes on Linux), so a longer one
    // is refused here and not at the bind.
    if (address.path.empty() || address.path[0] != '/' || address.path.size() > 100)
      return std::nullopt;
    return address;
  }
  // Splitting at the last colon keeps those inside "[::1]:8023" in the host.
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::optional<int> port = Port(text.substr(colon + 1));
  std::string_view host = text.substr(0, colon);
  if (!port || !LoopbackHost(host)) return std::nullopt;
  // The brackets belong to the HOST:PORT notation; the server compares and binds the bare "::1".
  address.host = host == "[::1]" ? "::1" : std::string(host);
  address.port = *port;
  return address;
}

WebArguments ParseWebArguments(const std::vector<std::string>& arguments) {
  WebOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto fail = [&](const std::string& why) {
      return WebArguments{std::nullopt, "vistrels-web: " + why + " '" + argument + "'"};
    };
    // Help does not end the loop, so a bad argument after it still gives an error.
    if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else if (auto listen = Value(arguments, i, "--listen")) {
      std::optional<ListenAddress> address = ParseListenAddress(*listen);
      if (!address) return fail("--listen takes a loopback HOST:PORT or unix:/PATH, not");
      options.listen = *address;
    } else if (auto show = Value(arguments, i, "--show-names")) {
      std::optional<bool> yes = ParseYesNo(*show);
      if (!yes) return fail("--show-names takes yes or no, not");
      options.show_names = *yes;
    } else if (auto game = Value(arguments, i, "--game-dir")) {
      options.game_directory = *game;
    } else if (auto run = Value(arguments, i, "--run-dir")) {
      options.run_directory = *run;
    } else if (auto top_ten = Value(arguments, i, "--top-ten")) {
      options.top_ten_file = *top_ten;
    } else if (auto board = Value(arguments, i, "--board")) {
      // The tag is kept as BoardTag returns it, not as typed, because it becomes a directory name
      // under boards/.
      std::optional<std::string> tag = BoardTag(*board);
      if (!tag) return fail("--board takes 1 to 8 letters or digits, not");
      options.board_tag = *tag;
    } else {
      return fail("unexpected argument");
    }
  }
  return {options, ""};
}

std::string WebUsage() {
  return "Usage: vistrels-web [--listen=127.0.0.1:8023|unix:/PATH] [--show-names=yes|no]\n"
         "                    [--game-dir=DIR] [--run-dir=DIR] [--top-ten=FILE] [--board=TAG]\n"
         "Serves a read-only web view of the live Vistrels calls, the top ten and the\n"
         "hall of fame, for the sysop's web server to proxy.\n"
         "  --listen       a loopback address and port (default 127.0.0.1:8023) or a Unix socket\n"
         "  --show-names   show the callers' names (default no: masked)\n"
         "  --game-dir     the door's game directory (default: the working directory)\n"
         "  --run-dir      the door's run directory (default: $VISTRELS_RUN_DIR, else DIR/run)\n"
         "  --top-ten      the top-ten data file (default Wexlan.BUL in the game directory)\n"
         "  --board        a member board's top ten and hall of fame, in DIR/boards/TAG\n";
}

}  // namespace vistrels
