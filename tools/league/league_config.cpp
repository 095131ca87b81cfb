// league.cfg read and written: one "key value" a line.
#include "league_config.h"

#include <charconv>
#include <filesystem>

#include "league_file.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// Reads the configuration in two stages and writes it back in the same form.
// ParseLeagueConfigLines takes each line by its first word and ties the inbox lines to their links
// once all lines are read; ParseLeagueConfig then also demands that the result is complete. Faults
// travel as strings, with an empty one meaning none, and the first one found ends the reading.
// LinkBoxes gives the checks and the writer one view of the inboxes, whether the board is a member
// or the hub.
struct FlavourName {
  Flavour flavour;
  std::string_view name, extension;
};
// The one table behind the name read, the name written and the flow file's extension; a new
// flavour needs only its row here.
constexpr FlavourName kFlavours[] = {{Flavour::kNormal, "normal", ".flo"},
                                     {Flavour::kCrash, "crash", ".clo"},
                                     {Flavour::kHold, "hold", ".hlo"},
                                     {Flavour::kDirect, "direct", ".dlo"}};

std::optional<Flavour> FlavourOf(std::string_view name) {
  for (const FlavourName& entry : kFlavours)
    if (entry.name == name) return entry.flavour;
  return std::nullopt;
}

std::string_view FlavourText(Flavour flavour) {
  for (const FlavourName& entry : kFlavours)
    if (entry.flavour == flavour) return entry.name;
  // For a value outside the table, the same choice as the ".clo" in FlowExtension.
  return "crash";
}

// One line's value set on the configuration; the fault, or empty.
std::string Apply(LeagueConfig& config, const std::string& key, const std::string& value) {
  // A key given twice simply overwrites, so its last line counts.
  if (key == "league") {
    if (!ValidLeagueId(value)) return "a league ID is 1 to 16 upper-case letters, digits or -";
    config.league = value;
  } else if (key == "role") {
    if (value != "member" && value != "hub") return "the role is member or hub";
    config.role = value == "hub" ? LeagueRole::kHub : LeagueRole::kMember;
  } else if (key == "address" || key == "hub") {
    std::optional<FtnAddress> address = ParseFtnAddress(value);
    if (!address) return "an address is zone:net/node or zone:net/node.point";
    (key == "address" ? config.address : config.hub) = *address;
  } else if (key == "tag") {
    if (!ValidBoardTag(value)) return "a tag is 1 to 8 upper-case letters or digits";
    config.tag = value;
  } else if (key == "outbound") {
    config.outbound = value;
  } else if (key == "inbound") {
    config.inbound = value;
  } else if (key == "inbound-nonsecure") {
    config.inbound_nonsecure = value;
  } else if (key == "filebox") {
    config.file_box = value;
  } else if (key == "flavour") {
    std::optional<Flavour> flavour = FlavourOf(value);
    if (!flavour) return "the flavour is normal, crash, hold or direct";
    config.flavour = *flavour;
  } else if (key == "season") {
    int64_t season = 0;
    auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), season);
    // "12x" leaves at short of the end, and "0" is below the first season; both are refused.
    if (error != std::errc() || at != value.data() + value.size() || season < 1)
      return "the season is a number from 1";
    config.first_season = season;
  } else {
    return "unknown key " + key;
  }
  return "";
}

std::string ApplyMember(LeagueConfig& config, const std::vector<std::string>& words) {
  // The keyword is counted too: three words without a file box, four with one.
  if (words.size() != 3 && words.size() != 4) return "member ADDRESS TAG [FILEBOX]";
  std::optional<FtnAddress> address = ParseFtnAddress(words[1]);
  if (!address) return "a member's address is zone:net/node or zone:net/node.point";
  if (!ValidBoardTag(words[2])) return "a member's tag is 1 to 8 upper-case letters or digits";
  // The last field, the member's inbox, stays empty until AttachBox fills it from an inbox line.
  config.members.push_back({*address, words[2], words.size() == 4 ? words[3] : "", ""});
  return "";
}

// An "inbox ADDRESS DIR" line, kept until every member is known.
struct BoxLine {
  // Kept for the fault message, because the box is checked only after the reading has passed its
  // line.
  int number;
  FtnAddress address;
  std::string folder;
};

std::string ReadBoxLine(const std::vector<std::string>& words, int number,
                        std::vector<BoxLine>& boxes) {
  if (words.size() != 3) return "inbox ADDRESS DIR";
  std::optional<FtnAddress> address = ParseFtnAddress(words[1]);
  if (!address) return "an inbox's address is zone:net/node or zone:net/node.point";
  boxes.push_back({number, *address, words[2]});
  return "";
}

// Each box on its link: the member's hub, or one of the hub's members.
std::string AttachBox(LeagueConfig& config, const BoxLine& box) {
  std::string fault = "line " + std::to_string(box.number) + ": ";
  // The role decides where a box belongs, and its line may come after the inbox line, which is
  // another reason to wait for the end of the text.
  if (config.role == LeagueRole::kMember) {
    if (box.address != config.hub) return fault + "an inbox is for the hub's address";
    config.hub_box = box.folder;
    return "";
  }
  for (MemberBoard& member : config.members) {
    // The first member with the address gets the box. A second member line with the same address
    // stays without one, and BoxFault then refuses the configuration.
    if (member.address != box.address) continue;
    member.in_box = box.folder;
    return "";
  }
  return fault + "an inbox is for a member's address";
}

bool SamePlace(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  // The added empty part gives both paths a trailing slash, so "in/box" and "in/./box/" compare
  // equal. Only the text is compared; neither folder has to exist.
  return fs::path(a).lexically_normal() / "" == fs::path(b).lexically_normal() / "";
}

// Every link has a box of its own, apart from the plain inbounds: a file's
// box is the only witness of the session that brought it.
std::string BoxFault(const LeagueConfig& config) {
  std::vector<LinkBox> boxes = LinkBoxes(config);
  for (size_t i = 0; i < boxes.size(); ++i) {
    // LinkBoxes lists a link even when it has no folder, and that is how a forgotten inbox line is
    // noticed here.
    if (boxes[i].folder.empty()) return "no inbox for " + boxes[i].address;
    std::vector<std::string> others = {config.inbound, config.inbound_nonsecure};
    // Earlier boxes are enough: with three links, the second is compared with the first and the
    // third with both, which covers each pair once.
    for (size_t j = 0; j < i; ++j) others.push_back(boxes[j].folder);
    for (const std::string& other : others)
      if (!other.empty() && SamePlace(boxes[i].folder, other))
        return "the inbox of " + boxes[i].address +
               " is an inbound or another link's box, not a folder of its own";
  }
  return "";
}

}  // namespace

// Returns the first thing missing, or empty when the configuration can be used.
std::string MissingFromConfig(const LeagueConfig& config) {
  if (config.league.empty()) return "no league";
  if (config.tag.empty()) return "no tag";
  // Zone 0 stands for an address never set, so one written with zone 0 counts as missing too.
  if (config.address.zone == 0) return "no address";
  if (config.inbound.empty()) return "no inbound";
  if (config.role == LeagueRole::kMember && config.hub.zone == 0) return "no hub";
  bool needs_outbound = config.role == LeagueRole::kMember ? config.file_box.empty() : true;
  if (config.role == LeagueRole::kHub) {
    // A hub needs the outbound as soon as one member has no file box. With a box for every member,
    // or with no members, it can do without.
    needs_outbound = false;
    for (const MemberBoard& member : config.members) needs_outbound |= member.file_box.empty();
  }
  if (needs_outbound && config.outbound.empty()) return "no outbound";
  return BoxFault(config);
}

std::string FlowExtension(Flavour flavour) {
  for (const FlavourName& entry : kFlavours)
    if (entry.flavour == flavour) return std::string(entry.extension);
  return ".clo";
}

std::vector<LinkBox> LinkBoxes(const LeagueConfig& config) {
  // A member has exactly one link, its hub, and it is listed even while its box is empty.
  if (config.role == LeagueRole::kMember) return {{FormatFtnAddress(config.hub), config.hub_box}};
  std::vector<LinkBox> boxes;
  for (const MemberBoard& member : config.members)
    boxes.push_back({FormatFtnAddress(member.address), member.in_box});
  return boxes;
}

std::string DefaultLinkBox(const std::string& inbound, const FtnAddress& link) {
  std::string name = "league-from-" + FormatFtnAddress(link);
  // The slash would otherwise split the name into folders. For 2:250/1 the folder is
  // "league-from-2.250.1".
  for (char& c : name)
    if (c == ':' || c == '/') c = '.';
  return (std::filesystem::path(inbound) / name).string();
}

ConfigRead ParseLeagueConfig(std::string_view text) {
  ConfigRead read = ParseLeagueConfigLines(text);
  // A fault in a line is returned as it is, with its number; completeness is judged only on a
  // configuration that could be read.
  if (!read.config) return read;
  if (std::string missing = MissingFromConfig(*read.config); !missing.empty())
    return {std::nullopt, missing};
  return read;
}

ConfigRead ParseLeagueConfigLines(std::string_view text) {
  LeagueConfig config;
  std::vector<BoxLine> boxes;
  int number = 0;
  for (const std::string& line : SplitLines(text)) {
    // Blank and comment lines are counted as well, so the number in a fault matches the file.
    ++number;
    std::vector<std::string> words = SplitWords(line);
    // Only a # that begins the first word makes a comment; later in a line it is part of a value
    // or one word too many.
    if (words.empty() || words[0].starts_with('#')) continue;
    std::string fault;
    if (words[0] == "member") {
      fault = ApplyMember(config, words);
    } else if (words[0] == "inbox") {
      fault = ReadBoxLine(words, number, boxes);
    } else if (words.size() != 2) {
      fault = words[0] + " takes one value";
    } else {
      fault = Apply(config, words[0], words[1]);
    }
    if (!fault.empty()) return {std::nullopt, "line " + std::to_string(number) + ": " + fault};
  }
  // Runs after the loop, so an inbox line may stand before the member, hub or role line it depends
  // on.
  for (const BoxLine& box : boxes)
    if (std::string fault = AttachBox(config, box); !fault.empty()) return {std::nullopt, fault};
  return {config, ""};
}

std::string FormatLeagueConfig(const LeagueConfig& config) {
  std::string text = "# vistrels-league configuration (see vistrels-league(1))\n";
  text += "league " + config.league + "\n";
  text += std::string("role ") + (config.role == LeagueRole::kHub ? "hub" : "member") + "\n";
  text += "address " + FormatFtnAddress(config.address) + "\n";
  text += "tag " + config.tag + "\n";
  if (config.role == LeagueRole::kMember) text += "hub " + FormatFtnAddress(config.hub) + "\n";
  // Optional settings are left out when empty, because a key without a value would be refused on
  // reading.
  if (!config.outbound.empty()) text += "outbound " + config.outbound + "\n";
  text += "inbound " + config.inbound + "\n";
  if (!config.inbound_nonsecure.empty())
    text += "inbound-nonsecure " + config.inbound_nonsecure + "\n";
  text += "flavour " + std::string(FlavourText(config.flavour)) + "\n";
  if (!config.file_box.empty()) text += "filebox " + config.file_box + "\n";
  text += "season " + std::to_string(config.first_season) + "\n";
  for (const MemberBoard& member : config.members) {
    text += "member " + FormatFtnAddress(member.address) + " " + member.tag;
    if (!member.file_box.empty()) text += " " + member.file_box;
    text += "\n";
  }
  // A member writes its hub's box here and a hub one line for each member that has a box, the same
  // form that ReadBoxLine takes.
  for (const LinkBox& box : LinkBoxes(config))
    if (!box.folder.empty()) text += "inbox " + box.address + " " + box.folder + "\n";
  return text;
}

}  // namespace vistrels
