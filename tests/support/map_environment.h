// An environment held in memory: the test double of the process's
// environment.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace vistrels {

/// An environment held in memory.
class MapEnvironment : public Environment {
 public:
  std::map<std::string, std::string> variables;
  std::optional<std::string> Get(const std::string& name) const override {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::string> Names() const override {
    std::vector<std::string> names;
    for (const auto& [name, value] : variables) names.push_back(name);
    return names;
  }
};

}  // namespace vistrels
