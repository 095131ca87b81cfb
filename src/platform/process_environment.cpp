// The process's environment variables and its command line.
#include "platform/process_environment.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace vistrels {

// With argc 0 both ends are argv, giving an empty list; with argc 3 two arguments are kept.
ProcessEnvironment::ProcessEnvironment(int argc, const char* const* argv)
    : arguments_(argv + (argc > 0 ? 1 : 0), argv + argc) {}

// A variable set to nothing gives "", distinct from nullopt for an unset one.
std::optional<std::string> ProcessEnvironment::Get(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> ProcessEnvironment::Names() const {
  std::vector<std::string> names;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    // Entries without '=' are skipped; "TERM=xterm" yields "TERM".
    if (equals) names.emplace_back(*entry, static_cast<size_t>(equals - *entry));
  }
  return names;
}

}  // namespace vistrels
