// The drop-file path of the door configuration's first line: its
// environment tokens (%PCBNODE%, %SBBSNNUM%, ...) replaced.
#pragma once
#include <string>
#include <vector>

#include "platform/environment.h"

namespace vistrels {

/// The path with its tokens replaced. First "%PCBDRIVE%", "%PCBDIR%",
/// "%PCBNODE%" and "%WCNODEID%", in that order, each at its first occurrence,
/// by its variable (empty when unset). Then every other %NAME% (upper-case
/// letters, digits, "_") by the variable NAME; "%NODE%" is the node setting
/// (VISTRELS_NODE) when there is one. A NAME that is not set stays in the
/// path as written and is added to unset; the values of this second step
/// are not scanned again, so their own "%" signs stay as they are.
std::string ExpandDropFilePath(const std::string& path, const Environment& environment,
                               std::vector<std::string>& unset);

}  // namespace vistrels
