// The binkd session passwords setup prints: made at random for each link
// when the sysop gives none, checked when one is given.
#pragma once
#include <string>
#include <string_view>

namespace vistrels {

inline constexpr size_t kSessionPasswordLength = 20;

/// kSessionPasswordLength letters and digits from OpenSSL's RAND_bytes, each
/// equally likely. Throws std::runtime_error when no randomness is to be had.
std::string RandomSessionPassword();

/// True for a word binkd.conf can carry as a node's password: 1 to 40
/// printable ASCII bytes, none a blank, comma, quote or "#", and not "-".
bool ValidSessionPassword(std::string_view word);

}  // namespace vistrels
