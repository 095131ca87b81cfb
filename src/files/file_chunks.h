// Files read a piece at a time, so that a reader takes only the bytes it
// needs and memory does not grow with the file.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vistrels {

/// Hands the file's bytes from the start to `take`, a piece at a time, until
/// the end or until `take` returns false. Returns false, having read nothing,
/// when there is no such file or the path names a directory. Throws
/// RuntimeError on any other failure.
bool ReadFileChunks(std::string_view dos_path, const std::function<bool(std::string_view)>& take);

/// Up to `length` bytes of the file from `offset` (fewer at its end), or
/// nullopt when there is no such file or it is a directory. Throws RuntimeError.
std::optional<std::string> ReadFileRange(std::string_view dos_path, int64_t offset, size_t length);

}  // namespace vistrels
