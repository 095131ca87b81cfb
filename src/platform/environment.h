#pragma once
#include <map>
#include <optional>
#include <string>

namespace vistrels {

/// The process's environment and command tail, so that tests can set them.
class Environment {
 public:
  virtual ~Environment() = default;
  /// The command tail: the arguments after the program name, joined by blanks.
  virtual std::string CommandTail() const = 0;
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
  /// The value, or "" when unset.
  std::string GetOr(const std::string& name) const { return Get(name).value_or(""); }
};

/// An environment held in memory.
class MapEnvironment : public Environment {
 public:
  std::string tail;
  std::map<std::string, std::string> variables;
  std::string CommandTail() const override { return tail; }
  std::optional<std::string> Get(const std::string& name) const override {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace vistrels
