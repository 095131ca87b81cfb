// The league configuration, league.cfg in the game directory: which league,
// this board's address and tag, the hub, the mailer's outbound and inbound,
// and on the hub its member boards. Written by setup, read by every command.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ftn_address.h"

namespace vistrels {

enum class LeagueRole { kMember, kHub };
/// The flow file's flavour: .flo, .clo, .hlo, .dlo.
enum class Flavour { kNormal, kCrash, kHold, kDirect };

/// A board of the league as the hub knows it; its file box when files for it
/// go there instead of the outbound; its inbound box, where the mailer puts
/// what that board's own session brings.
struct MemberBoard {
  FtnAddress address;
  std::string tag;
  std::string file_box;
  std::string in_box;
  bool operator==(const MemberBoard&) const = default;
};

/// A link's inbound box: whatever lies there came in that link's session.
struct LinkBox {
  std::string address;  // the link's, as a league file's origin names it
  std::string folder;
};

struct LeagueConfig {
  std::string league;
  LeagueRole role = LeagueRole::kMember;
  FtnAddress address;  // this board's (or hub's)
  std::string tag;
  FtnAddress hub;  // a member's hub
  std::string outbound;
  std::string inbound;            // the mailer's secure (password-protected) inbound
  std::string inbound_nonsecure;  // only looked at to report what lies there
  Flavour flavour = Flavour::kCrash;
  std::string file_box;  // a member's box for the hub, instead of the outbound
  std::string hub_box;   // a member's inbound box for its hub's session
  int64_t first_season = 1;
  std::vector<MemberBoard> members;  // the hub's
  bool operator==(const LeagueConfig&) const = default;
};

/// A configuration read, or the line that is wrong.
struct ConfigRead {
  std::optional<LeagueConfig> config;
  std::string fault;
};

/// "key value" lines; "#" starts a comment line. Every value is checked.
ConfigRead ParseLeagueConfig(std::string_view text);
/// The lines alone, not yet checked for what a whole configuration needs
/// (setup fills in the boxes it derives first).
ConfigRead ParseLeagueConfigLines(std::string_view text);
/// What a configuration lacks, in words, or empty.
std::string MissingFromConfig(const LeagueConfig& config);
std::string FormatLeagueConfig(const LeagueConfig& config);

/// Each link's inbound box: a member's hub, or every member at the hub.
std::vector<LinkBox> LinkBoxes(const LeagueConfig& config);

/// The box setup gives a link: a folder of the secure inbound named for it.
std::string DefaultLinkBox(const std::string& inbound, const FtnAddress& link);

/// The flow file's extension of a flavour (".clo", ...).
std::string FlowExtension(Flavour flavour);

}  // namespace vistrels
