// setup: league.cfg made from the sysop's options (checked by the same reader
// as every run), then the lines binkd.conf needs for the league printed.
#include <filesystem>
#include <iostream>
#include <map>

#include "bulletin/league_names.h"
#include "files/file_rewrite.h"
#include "league_commands.h"
#include "league_config.h"
#include "platform/errors.h"

namespace vistrels {
namespace {

namespace fs = std::filesystem;

// The setup options that are configuration keys of the same name.
constexpr const char* kConfigKeys[] = {"league",  "role",     "address", "tag",
                                       "hub",     "outbound", "inbound", "inbound-nonsecure",
                                       "flavour", "filebox",  "season"};

struct SetupOptions {
  std::string config_text;
  std::string password = "PASSWORD";
  std::string hub_host = "HUB-HOST:24554";
  std::string program = "/usr/bin/vistrels-league";
};

bool IsConfigKey(const std::string& key) {
  for (const char* known : kConfigKeys)
    if (key == known) return true;
  return false;
}

// "--key=value" options into configuration lines; false on one it does not know.
bool ReadOptions(const std::vector<std::string>& options, SetupOptions& setup) {
  for (const std::string& option : options) {
    size_t equals = option.find('=');
    if (!option.starts_with("--") || equals == std::string::npos) return false;
    std::string key = option.substr(2, equals - 2), value = option.substr(equals + 1);
    if (key == "member") {
      for (char& c : value)
        if (c == ',') c = ' ';
      setup.config_text += "member " + value + "\n";
    } else if (IsConfigKey(key)) {
      setup.config_text += key + " " + value + "\n";
    } else if (key == "password") {
      setup.password = value;
    } else if (key == "hub-host") {
      setup.hub_host = value;
    } else if (key == "program") {
      setup.program = value;
    } else {
      return false;
    }
  }
  return true;
}

std::string BinkdLines(const LeagueConfig& config, const SetupOptions& setup) {
  std::string game = fs::current_path().string();
  std::string text = "# binkd.conf: the Vistrels " + config.league + " league";
  text += config.role == LeagueRole::kHub ? " hub\n" : "\n";
  text += "address " + FormatFtnAddress(config.address) + "@fidonet\n";
  if (config.role == LeagueRole::kMember) {
    text += "node " + FormatFtnAddress(config.hub) + "@fidonet " + setup.hub_host + " " +
            setup.password + (config.file_box.empty() ? "" : " - " + config.file_box) + "\n";
  } else {
    for (const MemberBoard& member : config.members)
      text += "node " + FormatFtnAddress(member.address) + "@fidonet - " + setup.password +
              (member.file_box.empty() ? "" : " - " + member.file_box) + "\n";
  }
  text += "inbound " + config.inbound + "\n";
  if (!config.inbound_nonsecure.empty())
    text += "inbound-nonsecure " + config.inbound_nonsecure + "\n";
  text += "exec \"" + setup.program + " toss --game-dir=" + game + "\" *.vlg\n";
  return text;
}

}  // namespace

int RunSetup(const std::vector<std::string>& options) {
  SetupOptions setup;
  if (!ReadOptions(options, setup)) {
    std::cerr << "vistrels-league: setup takes --key=value options (see --help)\n";
    return kExitUsage;
  }
  ConfigRead read = ParseLeagueConfig(setup.config_text);
  if (!read.config) {
    std::cerr << "vistrels-league: setup: " << read.fault << "\n";
    return kExitUsage;
  }
  try {
    RewriteFile(kLeagueConfigName, FormatLeagueConfig(*read.config));
  } catch (const RuntimeError& failure) {
    std::cerr << "vistrels-league: " << kLeagueConfigName << ": cannot be written (error "
              << LoggedNumber(failure.failure.number) << ")\n";
    return kExitFailure;
  }
  std::cout << "Wrote " << (fs::current_path() / kLeagueConfigName).string() << "\n\n"
            << BinkdLines(*read.config, setup);
  return kExitOk;
}

}  // namespace vistrels
