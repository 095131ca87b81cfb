#pragma once
#include <string>

#include "platform/environment.h"

namespace vistrels {

/// The environment of this process and the command line it was started with.
class ProcessEnvironment : public Environment {
 public:
  /// Keeps argv[1..argc-1]; argv[0], the program, is not part of the tail.
  ProcessEnvironment(int argc, const char* const* argv);

  /// The arguments joined by single blanks.
  std::string CommandTail() const override { return tail_; }
  std::optional<std::string> Get(const std::string& name) const override;

 private:
  std::string tail_;
};

}  // namespace vistrels
