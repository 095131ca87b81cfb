// RuntimeError, the failure a call can end on, and the error numbers with
// their names, as the error screen and the log show them.
#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace vistrels {

/// The error numbers, as the error screen and the log number them.
enum class ErrorNumber : int {
  kNextWithoutFor = 1,
  kSyntaxError = 2,
  kReturnWithoutGosub = 3,
  kOutOfData = 4,
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDuplicateDefinition = 10,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,
  kForWithoutNext = 26,
  kWhileWithoutWend = 29,
  kWendWithoutWhile = 30,
  kFieldOverflow = 50,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

/// The number the error screen and the log show for an error.
constexpr int LoggedNumber(ErrorNumber number) { return static_cast<int>(number); }

/// The name the error screen shows ("File not found", ...); "Undefined error"
/// for a number outside the table.
std::string_view ErrorName(ErrorNumber number);

/// What was being done to a failure's file.
enum class FileAction { kUse, kRead, kWrite };

/// A failure: its error number and the fixed location it is reported from;
/// for a file operation, the file as it was named, what was done to it and
/// the system's errno (0: none).
struct Failure {
  ErrorNumber number;
  int line = 0;
  std::string file{};
  FileAction action = FileAction::kUse;
  int system_error = 0;
};

/// A run-time failure, thrown from where it happens up to the call's way out.
struct RuntimeError : std::exception {
  explicit RuntimeError(ErrorNumber number, int location = 0) : failure{number, location} {}
  explicit RuntimeError(Failure what) : failure(std::move(what)) {}
  const char* what() const noexcept override { return "run-time error"; }
  Failure failure;
};

/// The error number for an errno value from a failed file operation.
ErrorNumber ErrorCodeForErrno(int error_number);

/// The system's words for an errno value ("Permission denied").
std::string SystemReason(int error_number);

}  // namespace vistrels
