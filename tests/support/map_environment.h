// An environment held in memory: the test double of the process's
// environment and command tail.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace vistrels {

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
