// Telling a socket, a terminal and anything else apart by fstat and isatty.
#include "line/descriptor_kind.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vistrels {

DescriptorKind KindOfDescriptor(int fd) {
  struct stat about {};
  if (fd < 0 || fstat(fd, &about) != 0) return DescriptorKind::kNone;
  if (S_ISSOCK(about.st_mode)) return DescriptorKind::kSocket;
  if (isatty(fd)) return DescriptorKind::kTerminal;
  return DescriptorKind::kOther;
}

}  // namespace vistrels
