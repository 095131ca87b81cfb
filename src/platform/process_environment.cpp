// The process's environment variables and its command line.
#include "platform/process_environment.h"

#include <cstdlib>

namespace vistrels {

ProcessEnvironment::ProcessEnvironment(int argc, const char* const* argv) {
  for (int index = 1; index < argc; ++index) {
    if (index > 1) tail_ += ' ';
    tail_ += argv[index];
    arguments_.emplace_back(argv[index]);
  }
}

std::optional<std::string> ProcessEnvironment::Get(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace vistrels
