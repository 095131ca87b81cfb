// Session passwords from libcrypto's random source.
#include "session_password.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace vistrels {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Bytes at or above this would favour the alphabet's first letters.
constexpr unsigned kFairBound = 256 - 256 % kAlphabet.size();

}  // namespace

std::string RandomSessionPassword() {
  std::string word;
  while (word.size() < kSessionPasswordLength) {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
      throw std::runtime_error("no random bytes for a session password");
    for (unsigned char byte : bytes)
      if (byte < kFairBound && word.size() < kSessionPasswordLength)
        word += kAlphabet[byte % kAlphabet.size()];
  }
  return word;
}

bool ValidSessionPassword(std::string_view word) {
  if (word.empty() || word.size() > 40 || word == "-") return false;
  for (char c : word)
    if (c <= ' ' || c > '~' || c == ',' || c == '"' || c == '#') return false;
  return true;
}

}  // namespace vistrels
