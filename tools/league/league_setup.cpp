// setup: league.cfg made from the sysop's options (checked by the same reader
// as every run), each link's inbound box made, then the lines binkd.conf needs
// for the league printed with a session password per link.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>

#include "bulletin/league_names.h"
#include "files/file_rewrite.h"
#include "league_commands.h"
#include "league_config.h"
#include "platform/errors.h"
#include "session_password.h"

namespace vistrels {
namespace {

namespace fs = std::filesystem;

// The setup options that are configuration keys of the same name.
constexpr const char* kConfigKeys[] = {"league",  "role",     "address", "tag",
                                       "hub",     "outbound", "inbound", "inbound-nonsecure",
                                       "flavour", "filebox",  "season"};

// MemberPasswords reads this variable only when no --password is given. Unlike an option, a word
// passed this way does not show in the process's argument list. The hub's path does not look at
// it.
constexpr const char* kPasswordVariable = "VISTRELS_LEAGUE_PASSWORD";

// ReadOptions sorts the options into two kinds. Those that are configuration become lines of
// config_text, to be parsed as if read from a file; the rest serve only the printed binkd lines
// and are not written to league.cfg.
struct SetupOptions {
  std::string config_text;
  std::vector<std::string> passwords;  // as given: WORD, or ADDRESS:WORD at the hub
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
    // The split is at the first "=", so a value may hold more of them: "--password=a=b" gives the
    // key "password" and the value "a=b".
    size_t equals = option.find('=');
    if (!option.starts_with("--") || equals == std::string::npos) return false;
    std::string key = option.substr(2, equals - 2), value = option.substr(equals + 1);
    // Commas become blanks because the fields of a configuration line are parted by blanks. Each
    // --member adds a line of its own, so the option may be repeated.
    if (key == "member") {
      for (char& c : value)
        if (c == ',') c = ' ';
      setup.config_text += "member " + value + "\n";
    } else if (IsConfigKey(key)) {
      setup.config_text += key + " " + value + "\n";
    } else if (key == "password") {
      setup.passwords.push_back(value);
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

// Each link's session password by its address, or the fault (never the word).
using LinkPasswords = std::map<std::string, std::string>;
// The words count only while fault is empty: MemberPasswords can fill both, so the caller must
// look at the fault first.
struct PasswordsRead {
  LinkPasswords words;
  std::string fault;
};

// Empty when the word will do. The text names where the word came from, not the word itself, so
// the fault can be printed.
std::string WordFault(std::string_view word, const std::string& whose) {
  return ValidSessionPassword(word)
             ? ""
             : whose +
                   " is not a password binkd.conf can carry (1 to 40 printable bytes, "
                   "no blank, comma, quote or #)";
}

// A member has one link, its hub, so the option is the bare word with no address before it. The
// order is the option, then the environment, then a random word; a variable set to nothing counts
// as unset.
PasswordsRead MemberPasswords(const LeagueConfig& config, const SetupOptions& setup) {
  if (setup.passwords.size() > 1) return {{}, "a member board takes one --password"};
  std::string hub = FormatFtnAddress(config.hub);
  if (setup.passwords.size() == 1) {
    std::string fault = WordFault(setup.passwords[0], "--password");
    return {{{hub, setup.passwords[0]}}, fault};
  }
  const char* from_environment = std::getenv(kPasswordVariable);
  if (from_environment != nullptr && *from_environment != '\0')
    return {{{hub, from_environment}}, WordFault(from_environment, kPasswordVariable)};
  return {{{hub, RandomSessionPassword()}}, ""};
}

PasswordsRead HubPasswords(const LeagueConfig& config, const SetupOptions& setup) {
  PasswordsRead read;
  for (const std::string& given : setup.passwords) {
    // An address has a colon of its own, so the search begins at the slash: in "2:5030/7:WORD" the
    // first colon is passed over and the one after the 7 parts address from word. Without a slash
    // nothing is found and the option is refused. Later colons belong to the word.
    size_t colon = given.find(':', given.find('/'));
    std::optional<FtnAddress> address =
        colon == std::string::npos ? std::nullopt : ParseFtnAddress(given.substr(0, colon));
    // Only an address among the configured members is taken. The test also guards the use of
    // *address below, which may be empty until then.
    bool known =
        address && std::any_of(config.members.begin(), config.members.end(),
                               [&](const MemberBoard& m) { return m.address == *address; });
    if (!known) return {{}, "at the hub, --password=ADDRESS:WORD names a member's address"};
    std::string word = given.substr(colon + 1);
    if (std::string fault = WordFault(word, "--password"); !fault.empty()) return {{}, fault};
    // The key is the formatted address, the same form BinkdLines looks up. When one member is
    // given twice, the last word stands.
    read.words[FormatFtnAddress(*address)] = word;
  }
  // try_emplace leaves a given word as it is. The random one is drawn before the call in any case,
  // and dropped when the member has a word already.
  for (const MemberBoard& member : config.members)
    read.words.try_emplace(FormatFtnAddress(member.address), RandomSessionPassword());
  return read;
}

// The fields are told apart by position, so an empty file box is written as a dash to keep in_box
// in its place.
std::string NodeLine(const std::string& address, const std::string& host,
                     const std::string& password, const std::string& file_box,
                     const std::string& in_box) {
  return "node " + address + "@fidonet " + host + " " + password + " - " +
         (file_box.empty() ? "-" : file_box) + " " + in_box + "\n";
}

// The at() lookups need a password for every link printed, which MemberPasswords and HubPasswords
// provide when they report no fault.
std::string BinkdLines(const LeagueConfig& config, const SetupOptions& setup,
                       const LinkPasswords& passwords) {
  // Setup has to run in the game directory, since this path is what the exec line hands to later
  // toss runs.
  std::string game = fs::current_path().string();
  std::string text = "# binkd.conf: the Vistrels " + config.league + " league";
  text += config.role == LeagueRole::kHub ? " hub\n" : "\n";
  text += "address " + FormatFtnAddress(config.address) + "@fidonet\n";
  if (config.role == LeagueRole::kMember) {
    std::string hub = FormatFtnAddress(config.hub);
    text += NodeLine(hub, setup.hub_host, passwords.at(hub), config.file_box, config.hub_box);
  } else {
    for (const MemberBoard& member : config.members) {
      std::string address = FormatFtnAddress(member.address);
      text += NodeLine(address, "-", passwords.at(address), member.file_box, member.in_box);
    }
  }
  text += "inbound " + config.inbound + "\n";
  if (!config.inbound_nonsecure.empty())
    text += "inbound-nonsecure " + config.inbound_nonsecure + "\n";
  text += "exec \"" + setup.program + " toss --game-dir=" + game + "\" *.vlg\n";
  text +=
      "# Agree each node line's session password with the board at its other end: its\n"
      "# binkd.conf must give this board the same word. None is kept in league.cfg.\n";
  return text;
}

// Links without a box get the default one, a folder of the secure inbound.
void MakeLinkBoxes(LeagueConfig& config) {
  if (config.role == LeagueRole::kMember && config.hub_box.empty())
    config.hub_box = DefaultLinkBox(config.inbound, config.hub);
  for (MemberBoard& member : config.members)
    if (member.in_box.empty()) member.in_box = DefaultLinkBox(config.inbound, member.address);
}

}  // namespace

// All input is checked before anything is written: options, configuration, then passwords. Only
// then are the boxes made, league.cfg written and the binkd lines printed. Faults in what the
// sysop gave return kExitUsage; failures of the system return kExitFailure.
int RunSetup(const std::vector<std::string>& options) {
  SetupOptions setup;
  if (!ReadOptions(options, setup)) {
    std::cerr << "vistrels-league: setup takes --key=value options (see --help)\n";
    return kExitUsage;
  }
  ConfigRead read = ParseLeagueConfigLines(setup.config_text);
  if (read.config) {
    MakeLinkBoxes(*read.config);
    // This comes after MakeLinkBoxes, so the check sees the default boxes too. Its answer replaces
    // the parser's fault.
    read.fault = MissingFromConfig(*read.config);
  }
  if (!read.config || !read.fault.empty()) {
    std::cerr << "vistrels-league: setup: " << read.fault << "\n";
    return kExitUsage;
  }
  const LeagueConfig& config = *read.config;
  PasswordsRead passwords;
  try {
    passwords = config.role == LeagueRole::kHub ? HubPasswords(config, setup)
                                                : MemberPasswords(config, setup);
  } catch (const std::runtime_error& failure) {
    // RandomSessionPassword throws when it gets no random bytes; no folder or file has been made
    // by then.
    std::cerr << "vistrels-league: setup: " << failure.what() << "\n";
    return kExitFailure;
  }
  if (!passwords.fault.empty()) {
    std::cerr << "vistrels-league: setup: " << passwords.fault << "\n";
    return kExitUsage;
  }
  for (const LinkBox& box : LinkBoxes(config)) {
    std::error_code failed;
    // A folder that exists already is no error, so setup can be run again after stopping halfway.
    fs::create_directories(box.folder, failed);
    if (failed) {
      std::cerr << "vistrels-league: " << box.folder << ": cannot be made (" << failed.message()
                << ")\n";
      return kExitFailure;
    }
  }
  try {
    // The file is formatted from the checked configuration, default boxes included, and not copied
    // from the options' text.
    RewriteFile(kLeagueConfigName, FormatLeagueConfig(config));
  } catch (const RuntimeError& failure) {
    std::cerr << "vistrels-league: " << kLeagueConfigName << ": cannot be written (error "
              << LoggedNumber(failure.failure.number) << ")\n";
    return kExitFailure;
  }
  // Random passwords are shown here and saved nowhere, so another run without given words prints
  // different ones.
  std::cout << "Wrote " << (fs::current_path() / kLeagueConfigName).string() << "\n\n"
            << BinkdLines(config, setup, passwords.words);
  return kExitOk;
}

}  // namespace vistrels
