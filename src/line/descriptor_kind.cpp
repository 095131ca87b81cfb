// Telling a socket, a terminal, the null device and anything else apart by
// fstat and isatty.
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

bool IsNullDevice(int fd) {
  struct stat about {}, null_device {};
  if (fd < 0 || fstat(fd, &about) != 0 || !S_ISCHR(about.st_mode)) return false;
  return stat("/dev/null", &null_device) == 0 && S_ISCHR(null_device.st_mode) &&
         about.st_rdev == null_device.st_rdev;
}

}  // namespace vistrels
