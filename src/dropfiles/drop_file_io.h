// Where the readers meet the files: the drop-file check and the bounded loads.
#pragma once
#include <string>
#include <string_view>

#include "dropfiles/text_lines.h"

namespace vistrels {

/// Up to `most` bytes from the start of the drop file, found
/// case-insensitively. Throws DropFileMissing{location, path} when there is no such
/// file (a directory is none).
std::string LoadDropFile(std::string_view path, int location, size_t most);

/// The drop file through the text-line loop, read only as far as the loop
/// needs. Throws DropFileMissing{location, path} as LoadDropFile does.
TextLines LoadTextLines(std::string_view path, int location, TextLineLoop loop);

}  // namespace vistrels
