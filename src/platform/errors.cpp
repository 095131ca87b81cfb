// ProgramEnd and RuntimeError, the two ways a call ends early, and errno
// turned into the error codes the log shows.
#include "platform/errors.h"

#include <cerrno>

namespace vistrels {

int ErrorCodeForErrno(int error_number) {
  switch (error_number) {
    case ENOENT: return 53;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 61;
    case ENOTDIR: return 76;
    case EACCES:
    case EPERM:
    case EROFS: return 70;
    case EEXIST: return 58;
    case ENAMETOOLONG: return 64;
    case ETIMEDOUT: return 24;
    case ENXIO:
    case ENODEV: return 68;
    default: return 57;
  }
}

}  // namespace vistrels
