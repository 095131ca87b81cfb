// The error numbers' names (one row a number) and errno turned into the
// error numbers the log shows.
#include "platform/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vistrels {
namespace {

struct NamedError {
  ErrorNumber number;
  std::string_view name;
};

using enum ErrorNumber;

// Searched row by row, so the order is free; an enumerator without a row still compiles and shows
// as "Undefined error".
constexpr NamedError kErrorNames[] = {
    {kNextWithoutFor, "NEXT without FOR"},
    {kSyntaxError, "Syntax Error"},
    {kReturnWithoutGosub, "RETURN without GOSUB"},
    {kOutOfData, "Out of DATA"},
    {kIllegalFunctionCall, "Illegal Function Call"},
    {kOverflow, "Overflow"},
    {kOutOfMemory, "Out of Memory"},
    {kSubscriptOutOfRange, "Subscript out of range"},
    {kDuplicateDefinition, "Duplicate Definition"},
    {kDivisionByZero, "Division by Zero"},
    {kTypeMismatch, "Type Mismatch"},
    {kOutOfStringSpace, "Out of String Space"},
    {kDeviceTimeout, "Device Timeout"},
    {kForWithoutNext, "FOR without NEXT"},
    {kWhileWithoutWend, "WHILE without WEND"},
    {kWendWithoutWhile, "WEND without WHILE"},
    {kFieldOverflow, "FIELD overflow"},
    {kBadFileNumber, "Bad File Number"},
    {kFileNotFound, "File not found"},
    {kBadFileMode, "Bad File Mode"},
    {kFileAlreadyOpen, "File already OPEN"},
    {kDeviceIoError, "Device I/O Error"},
    {kFileAlreadyExists, "File Already Exists"},
    {kDiskFull, "Disk Full"},
    {kInputPastEnd, "Input Past End"},
    {kBadRecordNumber, "Bad record number"},
    {kBadFileName, "Bad file name"},
    {kDeviceUnavailable, "Device unavailable"},
    {kPermissionDenied, "Permission denied"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
};

}  // namespace

// The view points at a string literal, so it stays valid for the whole run. A number cast from an
// int that has no row, such as 8, reaches the end of the table and gets the fallback.
std::string_view ErrorName(ErrorNumber number) {
  const auto* found = std::find_if(std::begin(kErrorNames), std::end(kErrorNames),
                                   [&](const NamedError& row) { return row.number == number; });
  return found == std::end(kErrorNames) ? "Undefined error" : found->name;
}

// Several errno values fold into one number, so the errno can't be recovered from the result:
// EACCES, EPERM and EROFS all give 70.
ErrorNumber ErrorCodeForErrno(int error_number) {
  switch (error_number) {
    case ENOENT: return kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    // Something in the path is used as a directory but isn't one. A missing directory gives ENOENT
    // instead, and so 53, not 76.
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kPermissionDenied;
    case EEXIST: return kFileAlreadyExists;
    case ENAMETOOLONG: return kBadFileName;
    case ETIMEDOUT: return kDeviceTimeout;
    case ENXIO:
    case ENODEV: return kDeviceUnavailable;
    // Takes whatever has no case above, EIO and EISDIR among them.
    default: return kDeviceIoError;
  }
}

// Needs the strerror_r that returns a char pointer. That pointer may lead to a fixed text and not
// to buffer, so the result is what gets copied into the string.
std::string SystemReason(int error_number) {
  char buffer[256];
  return strerror_r(error_number, buffer, sizeof buffer);
}

}  // namespace vistrels
