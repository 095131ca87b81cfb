#pragma once
#include <string>
#include <string_view>

namespace vistrels {

/// The text without its trailing blanks, as the record files' fields are read.
inline std::string WithoutTrailingBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

}  // namespace vistrels
