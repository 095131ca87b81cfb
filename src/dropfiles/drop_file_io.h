#pragma once
#include <string>
#include <string_view>

namespace vistrels {

/// The drop file's bytes, found case-insensitively. Throws
/// DropFileMissing{location} when there is no such file.
std::string LoadDropFile(std::string_view path, int location);

}  // namespace vistrels
