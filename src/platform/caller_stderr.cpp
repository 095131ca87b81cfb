// Standard error compared with the caller's line: fstat's file identities.
#include "platform/caller_stderr.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vistrels {

// Decides whether diagnostics on stderr could reach the caller by comparing device and inode
// numbers, which match for descriptors of the same file even when their numbers differ. A failed
// fstat yields a default identity, marked not open.
DescriptorIdentity IdentifyDescriptor(int fd) {
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0) return {};
  return {true, S_ISSOCK(info.st_mode), static_cast<uint64_t>(info.st_dev),
          static_cast<uint64_t>(info.st_ino)};
}

bool IsCallersLine(const DescriptorIdentity& error_stream,
                   const std::vector<DescriptorIdentity>& line) {
  if (!error_stream.open || error_stream.socket) return true;
  // The open check keeps closed descriptors, whose numbers are all zero, from matching.
  for (const DescriptorIdentity& end : line)
    if (end.open && end.device == error_stream.device && end.inode == error_stream.inode)
      return true;
  return false;
}

bool StandardErrorIsCallersLine(const std::vector<int>& line_descriptors) {
  std::vector<DescriptorIdentity> line;
  for (int fd : line_descriptors) line.push_back(IdentifyDescriptor(fd));
  return IsCallersLine(IdentifyDescriptor(STDERR_FILENO), line);
}

}  // namespace vistrels
