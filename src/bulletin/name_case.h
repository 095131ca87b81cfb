#pragma once
#include <string>
#include <string_view>

namespace vistrels {

/// Upper-cases a to z and the accented small letters of the PC character set
/// that have a capital in it (é -> É, ü -> Ü, ñ -> Ñ, ...); other bytes stay.
std::string UpperCasePc(std::string_view text);

/// In place: the first letter (A-Z, a-z) of every run of letters upper-cased,
/// the others lower-cased; every other byte is kept and ends the run.
void ProperCase(std::string& text);

/// In place: ProperCase, then a final " Ii", " Iii" or " Iv" in capitals when
/// the name holds at least two blanks ("John Smith Iii" -> "John Smith III").
void ProperName(std::string& name);

}  // namespace vistrels
