// SHA-256 of a byte string as lower-case hex, through OpenSSL's libcrypto: the
// checksum that closes every league file.
#pragma once
#include <string>
#include <string_view>

namespace vistrels {

/// The 64 hex digits of the SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);

}  // namespace vistrels
