// Control bytes taken out of the caller's names as they are read.
#include "dropfiles/name_rules.h"

#include <algorithm>

#include "dropfiles/caller_record.h"

namespace vistrels {

std::string WithoutControls(std::string_view text) {
  std::string kept(text);
  std::erase_if(kept, [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
  return kept;
}

void KeepPrintableNames(CallerRecord& caller) {
  caller.user_name = WithoutControls(caller.user_name);
  caller.first_name = WithoutControls(caller.first_name);
}

}  // namespace vistrels
