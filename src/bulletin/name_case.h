// Proper-casing of callers' names for the top-ten list ("john smith iii"
// becomes "John Smith III").
#pragma once
#include <string>
#include <string_view>

namespace vistrels {

/// The first letter (A-Z, a-z) of every run of letters upper-cased, the
/// others lower-cased; every other byte is kept and ends the run.
std::string ProperCase(std::string text);

/// ProperCase, then a final " Ii", " Iii" or " Iv" in capitals when the name
/// holds at least two blanks ("John Smith Iii" -> "John Smith III").
std::string ProperName(std::string_view name);

}  // namespace vistrels
