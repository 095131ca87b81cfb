// Whether standard error is the caller's line: under inetd, socat or socket
// activation it is often the caller's socket, or the file of the line
// itself, and a diagnostic written there would reach the caller.
#pragma once
#include <cstdint>
#include <vector>

namespace vistrels {

/// What an open descriptor is, as far as telling two apart goes.
struct DescriptorIdentity {
  bool open = false;
  bool socket = false;
  uint64_t device = 0, inode = 0;
};

/// The identity of a descriptor (not open: a closed or negative one).
DescriptorIdentity IdentifyDescriptor(int fd);

/// True when the error stream must not be written: it is closed, a socket,
/// or the same file as one of the line's descriptors.
bool IsCallersLine(const DescriptorIdentity& error_stream,
                   const std::vector<DescriptorIdentity>& line);

/// The same for standard error and the line's descriptors.
bool StandardErrorIsCallersLine(const std::vector<int>& line_descriptors);

}  // namespace vistrels
