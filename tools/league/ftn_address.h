// FidoNet-technology addresses (zone:net/node.point) and where a binkley-style
// outbound keeps the flow file and busy flag of one.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vistrels {

struct FtnAddress {
  int zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const FtnAddress&) const = default;
};

/// "2:250/1" or "2:250/1.7" (an "@domain" after it is ignored); nullopt for
/// anything else.
std::optional<FtnAddress> ParseFtnAddress(std::string_view text);

/// "2:250/1", with ".P" only for a point.
std::string FormatFtnAddress(const FtnAddress& address);

/// The path of the address's files in the outbound without an extension:
/// "<outbound>/00fa0001" in the default zone, "<outbound>.003/..." in another,
/// "<outbound>/00fa0001.pnt/00000007" for a point.
std::string OutboundStem(std::string_view outbound, int default_zone, const FtnAddress& address);

}  // namespace vistrels
