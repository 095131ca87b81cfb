// The words of a failure: subject, action on the file, the system's reason.
#include "display/failure_words.h"

namespace vistrels {
namespace {

// Builds one line saying what failed: the subject, the action on the file, the reason and the
// error number. FailureWords adds each ": " only when words already stand before it, so an empty
// subject or file name leaves no stray separator.
std::string_view ActionWords(FileAction action) {
  switch (action) {
    case FileAction::kRead: return "could not read ";
    case FileAction::kWrite: return "could not write ";
    case FileAction::kUse: break;
  }
  return "could not use ";
}

std::string Reason(const Failure& failure) {
  // The system's own reason comes first; a zero system_error falls back to the error's name.
  if (failure.system_error != 0) return SystemReason(failure.system_error);
  return std::string(ErrorName(failure.number));
}

std::string Where(const Failure& failure) {
  std::string where = "error " + std::to_string(LoggedNumber(failure.number));
  if (failure.line != 0) where += " at line " + std::to_string(failure.line);
  return " (" + where + ")";
}

}  // namespace

std::string FailureWords(const Failure& failure, std::string_view subject) {
  std::string words(subject);
  if (!failure.file.empty()) {
    if (!words.empty()) words += ": ";
    words += std::string(ActionWords(failure.action)) + failure.file;
  }
  if (!words.empty()) words += ": ";
  return words + Reason(failure) + Where(failure);
}

}  // namespace vistrels
