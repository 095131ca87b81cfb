// The environment and command tail as an interface, and one with some
// variables set over another's (the command line's options).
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

/// Another environment with some variables set over it and its own command
/// tail: the command line's options standing in for the settings they name.
class OverriddenEnvironment : public Environment {
 public:
  OverriddenEnvironment(const Environment& base, std::string tail,
                        std::map<std::string, std::string> overrides)
      : base_(base), tail_(std::move(tail)), overrides_(std::move(overrides)) {}
  std::string CommandTail() const override { return tail_; }
  std::optional<std::string> Get(const std::string& name) const override {
    auto it = overrides_.find(name);
    if (it != overrides_.end()) return it->second;
    return base_.Get(name);
  }

 private:
  const Environment& base_;
  std::string tail_;
  std::map<std::string, std::string> overrides_;
};

}  // namespace vistrels
