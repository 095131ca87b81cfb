// Proper-casing of callers' names for the top-ten list ("john smith iii"
// becomes "John Smith III").
#include "bulletin/name_case.h"

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

// Capitalises a name in one pass over its bytes, then restores a closing Roman numeral that the
// pass has lowered.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string ProperCase(std::string text) {
  bool after_letter = false;
  for (char& c : text) {
    if (!IsAsciiLetter(c)) {
      // The apostrophe in "o'brien" ends the run, so the next letter is a first one again:
      // "O'Brien".
      after_letter = false;
      continue;
    }
    if (after_letter) {
      if (c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    } else {
      if (c >= 'a') c = static_cast<char>(c - 'a' + 'A');
      after_letter = true;
    }
  }
  return text;
}

std::string ProperName(std::string_view given) {
  std::string name = ProperCase(std::string(given));
  // ProperCase has already run, so "III" and "iii" both arrive as "Iii" and one spelling of each
  // numeral is enough.
  bool roman_suffix = EndsWith(name, " Ii") || EndsWith(name, " Iii") || EndsWith(name, " Iv");
  if (!roman_suffix || std::count(name.begin(), name.end(), ' ') < 2) return name;
  const size_t suffix = name.rfind(' ') + 1;
  return name.substr(0, suffix) + UpperCasePc(name.substr(suffix));
}

}  // namespace vistrels
