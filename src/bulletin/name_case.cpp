#include "bulletin/name_case.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vistrels {
namespace {

// Small accented letters of the PC character set and their capitals. Only
// pairs whose capital exists in the same code page are listed.
constexpr std::array<std::pair<uint8_t, uint8_t>, 8> kAccentedPairs{{
    {0x81, 0x9A},  // u diaeresis
    {0x82, 0x90},  // e acute
    {0x84, 0x8E},  // a diaeresis
    {0x86, 0x8F},  // a ring
    {0x87, 0x80},  // c cedilla
    {0x91, 0x92},  // ae
    {0x94, 0x99},  // o diaeresis
    {0xA4, 0xA5},  // n tilde
}};

char UpperPc(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  uint8_t byte = static_cast<uint8_t>(c);
  for (auto [small, capital] : kAccentedPairs)
    if (byte == small) return static_cast<char>(capital);
  return c;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string UpperCasePc(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperPc(c);
  return result;
}

void ProperCase(std::string& text) {
  bool after_letter = false;
  for (char& c : text) {
    if (!IsAsciiLetter(c)) {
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
}

void ProperName(std::string& name) {
  ProperCase(name);
  bool roman_suffix = EndsWith(name, " Ii") || EndsWith(name, " Iii") || EndsWith(name, " Iv");
  if (!roman_suffix || std::count(name.begin(), name.end(), ' ') < 2) return;
  for (size_t i = name.rfind(' ') + 1; i < name.size(); ++i) name[i] = UpperPc(name[i]);
}

}  // namespace vistrels
