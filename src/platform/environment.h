// The environment as an interface, so that tests can set it: read once, at
// start, by the door's settings reader.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vistrels {

/// The process's environment variables.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
  /// The names of every variable set.
  virtual std::vector<std::string> Names() const = 0;
  /// The value, or "" when unset.
  std::string GetOr(const std::string& name) const { return Get(name).value_or(""); }
};

}  // namespace vistrels
