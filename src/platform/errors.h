// ProgramEnd and RuntimeError, the two ways a call ends early, and errno
// turned into the error codes the log shows.
#pragma once
#include <exception>

namespace vistrels {

/// Thrown to end the program; main catches it and exits 0 after every
/// destructor has run (terminal put back, files closed, locks released).
struct ProgramEnd {};

/// A run-time failure with its error code (53 file not found, 61 disk full,
/// 62 input past end, 5 illegal function call, ...). The trap of the module
/// that catches it calls ReportError.
struct RuntimeError : std::exception {
  RuntimeError(int code, int line = 0) : code(code), line(line) {}
  const char* what() const noexcept override { return "run-time error"; }
  int code;
  int line;
};

/// The error code for an errno value from a failed file operation.
int ErrorCodeForErrno(int error_number);

}  // namespace vistrels
