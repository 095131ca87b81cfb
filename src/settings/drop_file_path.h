// The drop-file path of the door configuration's first line: its
// environment tokens (%PCBNODE%, %SBBSNNUM%, ...) replaced.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vistrels {

/// The value of a variable the path names, or nullopt when it is not set
/// (the settings reader's view of the environment).
using PathVariable = std::function<std::optional<std::string>(const std::string& name)>;

/// The path with its tokens replaced. First "%PCBDRIVE%", "%PCBDIR%",
/// "%PCBNODE%" and "%WCNODEID%", in that order, each at its first occurrence,
/// by its variable (empty when unset). Then every other %NAME% (upper-case
/// letters, digits, "_") by the variable NAME. A NAME that is not set stays in the
/// path as written and is added to unset; the values of this second step
/// are not scanned again, so their own "%" signs stay as they are.
std::string ExpandDropFilePath(const std::string& path, const PathVariable& variable,
                               std::vector<std::string>& unset);

}  // namespace vistrels
