// Plain text to the process's standard output and standard error, for the
// sysop: --help, --version and the one-line report of a failed start-up.
#pragma once
#include <string_view>

namespace vistrels {

/// Writes every byte, unbuffered; a closed or broken stream is let go.
void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

}  // namespace vistrels
