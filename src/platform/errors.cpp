// ProgramEnd and RuntimeError, the two ways a call ends early, and errno
// turned into the error codes the log shows.
#include "platform/errors.h"

#include <cerrno>

namespace vistrels {

ErrorNumber ErrorCodeForErrno(int error_number) {
  switch (error_number) {
    case ENOENT: return ErrorNumber::kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrorNumber::kDiskFull;
    case ENOTDIR: return ErrorNumber::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return ErrorNumber::kPermissionDenied;
    case EEXIST: return ErrorNumber::kFileAlreadyExists;
    case ENAMETOOLONG: return ErrorNumber::kBadFileName;
    case ETIMEDOUT: return ErrorNumber::kDeviceTimeout;
    case ENXIO:
    case ENODEV: return ErrorNumber::kDeviceUnavailable;
    default: return ErrorNumber::kDeviceIoError;
  }
}

}  // namespace vistrels
