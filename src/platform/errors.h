// ProgramEnd and RuntimeError, the two ways a call ends early, and errno
// turned into the error codes the log shows.
#pragma once
#include <exception>

namespace vistrels {

/// Thrown to end the program; main catches it and exits 0 after every
/// destructor has run (terminal put back, files closed, locks released).
struct ProgramEnd {};

/// The error numbers the door raises, as the error table and the log number them.
enum class ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kDeviceTimeout = 24,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathNotFound = 76,
};

/// The number the error table and the log show for an error.
constexpr int LoggedNumber(ErrorNumber number) { return static_cast<int>(number); }

/// A run-time failure with its error number and the fixed location it is
/// reported from. The trap of the module that catches it calls ReportError.
struct RuntimeError : std::exception {
  explicit RuntimeError(ErrorNumber number, int location = 0)
      : code(LoggedNumber(number)), line(location) {}
  const char* what() const noexcept override { return "run-time error"; }
  int code;  // as the log shows it
  int line;
};

/// The error number for an errno value from a failed file operation.
ErrorNumber ErrorCodeForErrno(int error_number);

}  // namespace vistrels
