// The drop-file check and the loads that stop where the reader stops.
#include "dropfiles/drop_file_io.h"

#include "dropfiles/drop_file.h"
#include "files/file_chunks.h"

namespace vistrels {

std::string LoadDropFile(std::string_view path, int location, size_t most) {
  std::optional<std::string> bytes = ReadFileRange(path, 0, most);
  if (!bytes) throw DropFileMissing{location, std::string(path)};
  return *bytes;
}

TextLines LoadTextLines(std::string_view path, int location, TextLineLoop loop) {
  if (!ReadFileChunks(path, [&](std::string_view piece) { return loop.Feed(piece); }))
    throw DropFileMissing{location, std::string(path)};
  return loop.Finish();
}

}  // namespace vistrels
