// vistrels-web: the live web view of the calls, the top ten and the hall of fame.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process_environment.h"
#include "web/web_options.h"
#include "web/web_server.h"

namespace {

std::string AbsoluteDirectory(const std::string& directory) {
  std::filesystem::path path = std::filesystem::absolute(directory.empty() ? "." : directory);
  std::string text = path.lexically_normal().string();
  return text.size() > 1 && text.back() == '/' ? text.substr(0, text.size() - 1) : text;
}

// A relative name is taken in the game directory, as the door takes it.
std::string InGameDirectory(const std::string& game_directory, const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : game_directory + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vistrels;
  WebArguments parsed = ParseWebArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), WebUsage().c_str());
    return 2;
  }
  WebOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(WebUsage().c_str(), stdout);
    return 0;
  }
  std::string game = AbsoluteDirectory(options.game_directory);
  ProcessEnvironment environment(argc, argv);
  std::string run = options.run_directory;
  if (run.empty()) run = environment.GetOr("VISTRELS_RUN_DIR");
  // A member board's score file, top ten and hall of fame are in its own space.
  std::string board = options.board_tag.empty() ? game : game + "/boards/" + options.board_tag;
  WebPaths paths{InGameDirectory(game, run.empty() ? "run" : run),
                 InGameDirectory(board, options.top_ten_file),
                 InGameDirectory(board, "halloffame.json")};
  return RunWebServer(options, paths);
}
