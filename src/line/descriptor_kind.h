// What an inherited descriptor number stands for, so that a number a BBS
// hands over is checked before the door trusts it with the call.
#pragma once

namespace vistrels {

enum class DescriptorKind {
  kNone,  // not an open descriptor (or a negative number)
  kSocket,
  kTerminal,  // a tty: a serial line or a pty
  kOther,     // a regular file, a pipe, a device that is no terminal
};

DescriptorKind KindOfDescriptor(int fd);

/// True when fd is open on the null device (/dev/null), where nobody reads.
bool IsNullDevice(int fd);

}  // namespace vistrels
