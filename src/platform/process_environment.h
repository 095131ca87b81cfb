// The real environment: this process's variables and command line.
#pragma once
#include <string>
#include <vector>

#include "platform/environment.h"

namespace vistrels {

/// The environment of this process and the command line it was started with.
class ProcessEnvironment : public Environment {
 public:
  /// Keeps argv[1..argc-1]; argv[0], the program, is not an argument.
  ProcessEnvironment(int argc, const char* const* argv);

  std::optional<std::string> Get(const std::string& name) const override;
  std::vector<std::string> Names() const override;
  /// The arguments one by one (a path with blanks in it stays whole).
  const std::vector<std::string>& Arguments() const { return arguments_; }

 private:
  std::vector<std::string> arguments_;
};

}  // namespace vistrels
