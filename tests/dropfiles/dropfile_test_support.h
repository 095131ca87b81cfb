#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dropfiles/caller_record.h"
#include "dropfiles/drop_file_registry.h"
#include "platform/clock.h"

namespace vistrels::testing {

/// The moment the drop-file tests read at: 1 March 1996, 10:05.
inline const LocalTime kReadTime{1996, 3, 1, 10, 5, 0, 0.0};

/// A format's reader, parse and serialise from the drop-file registry, as
/// the plain functions the test tables hold.
template <DropFileFormat kFormat>
void ReadAs(CallerRecord& caller, const DropFileContext& context) {
  ReadDropFile(kFormat, caller, context);
}
template <DropFileFormat kFormat>
void ParseAs(std::string_view bytes, CallerRecord& caller, const LocalTime& now) {
  ParseDropFile(kFormat, bytes, caller, now);
}
template <DropFileFormat kFormat>
void ParseUntimed(std::string_view bytes, CallerRecord& caller) {
  ParseDropFile(kFormat, bytes, caller, kReadTime);
}
inline std::string SerialiseAs(const CallerRecord& caller) {
  return SerialiseDropFile(caller, kReadTime);
}

/// Expected field values, by the names FieldsOf gives them.
using FieldList = std::vector<std::pair<std::string, std::string>>;

/// The bytes of a file in tests/dropfiles/fixtures/.
std::string Fixture(const std::string& name);

/// The lines of a text, each ended by CR LF (or LF alone).
std::vector<std::string> LinesOf(std::string_view text);

/// The lines joined with CR LF ends, as a BBS writes a drop file.
std::string CrLfText(const std::vector<std::string>& lines);

/// Every field of the record as text, named as in the code
/// ("user_name", "carried.city").
std::map<std::string, std::string> FieldsOf(const CallerRecord& caller);

/// Checks each listed field (an unknown name fails).
void ExpectFields(const CallerRecord& caller, const FieldList& expected);

}  // namespace vistrels::testing
