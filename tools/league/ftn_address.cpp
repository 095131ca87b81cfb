// FTN addresses read and written; the outbound's hex names of a node.
#include "ftn_address.h"

#include <charconv>
#include <cstdio>

namespace vistrels {
namespace {

// A number from the front of text up to the first byte of `ends` (or the end).
std::optional<int> TakeNumber(std::string_view& text, std::string_view ends) {
  // With no stop byte in text, or an empty `ends`, this is npos and the rest of the text is taken
  // as the number.
  size_t stop = text.find_first_of(ends);
  std::string_view digits = text.substr(0, stop);
  int value = 0;
  auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || at != digits.data() + digits.size() || value < 0 ||
      value > 65535)
    return std::nullopt;
  // The stop byte stays in text for the caller to check; on failure text is left as it was.
  text.remove_prefix(digits.size());
  return value;
}

std::string Hex(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", width, value);
  return text;
}

}  // namespace

std::optional<FtnAddress> ParseFtnAddress(std::string_view text) {
  // For "2:250/1.7@net" the steps below see "2:250/1.7", then ":250/1.7" after the zone, "/1.7"
  // after the net and ".7" after the node.
  if (size_t domain = text.find('@'); domain != std::string_view::npos)
    text = text.substr(0, domain);
  FtnAddress address;
  std::optional<int> zone = TakeNumber(text, ":");
  if (!zone || !text.starts_with(':')) return std::nullopt;
  text.remove_prefix(1);
  std::optional<int> net = TakeNumber(text, "/");
  if (!net || !text.starts_with('/')) return std::nullopt;
  text.remove_prefix(1);
  std::optional<int> node = TakeNumber(text, ".");
  if (!node) return std::nullopt;
  address = {*zone, *net, *node, 0};
  if (text.empty()) return address;
  // What is left can only begin with the dot, where the node's number stopped. "2:250/1." then has
  // no digits for the point and is refused.
  text.remove_prefix(1);
  std::optional<int> point = TakeNumber(text, "");
  if (!point || !text.empty()) return std::nullopt;
  address.point = *point;
  return address;
}

std::string FormatFtnAddress(const FtnAddress& address) {
  std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                     std::to_string(address.node);
  // A point of 0 means the node itself, so "2:250/1.0" is written back as "2:250/1".
  if (address.point != 0) text += "." + std::to_string(address.point);
  return text;
}

std::string OutboundStem(std::string_view outbound, int default_zone, const FtnAddress& address) {
  std::string directory(outbound);
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  // The zone is appended to the directory's own name, which is why trailing slashes had to go
  // first. It is hexadecimal: zone 16 gives ".010".
  if (address.zone != default_zone) directory += "." + Hex(address.zone, 3);
  // Four hex digits each: net 5020 and node 1042 make "139c0412".
  std::string stem = directory + "/" + Hex(address.net, 4) + Hex(address.node, 4);
  if (address.point != 0) stem += ".pnt/" + Hex(address.point, 8);
  return stem;
}

}  // namespace vistrels
