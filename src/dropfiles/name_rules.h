// What a caller's name may hold once read: a name is shown to every other
// caller (the top ten, the bulletins, the monitors), so it never carries a
// control byte that could drive their terminals.
#pragma once
#include <string>
#include <string_view>

namespace vistrels {

struct CallerRecord;

/// The text without its C0 controls (bytes 0-31) and DEL; the CP437 glyphs
/// 128-255 stay.
std::string WithoutControls(std::string_view text);

/// The caller's names (full and first) without their control bytes.
void KeepPrintableNames(CallerRecord& caller);

}  // namespace vistrels
