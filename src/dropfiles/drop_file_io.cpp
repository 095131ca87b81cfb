#include "dropfiles/drop_file_io.h"

#include "dropfiles/drop_file.h"
#include "platform/files.h"

namespace vistrels {

std::string LoadDropFile(std::string_view path, int location) {
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) throw DropFileMissing{location};
  return *bytes;
}

}  // namespace vistrels
