// The line tables of the text drop files: for each line the field it holds
// and how it converts, given once and used by both the reader and the writer.
#pragma once
#include <span>
#include <string>
#include <type_traits>

#include "dropfiles/caller_record.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace vistrels {

/// What a rule may need while reading, besides the line.
struct LineReadContext {
  LocalTime now;
  int location;  // the format's check location, also the line of its run-time errors
};

/// One field of the record and its conversion. `read` stores the line (its
/// blanks trimmed unless the format keeps them; nullptr for a line kept in no
/// field); `write`, when the field is written back, gives the line from the
/// record, `as_read` being what the line held when it was read (empty when
/// the file lacked it).
struct FieldRule {
  void (*read)(const std::string& line, CallerRecord& caller, const LineReadContext& context);
  std::string (*write)(const CallerRecord& caller, const std::string& as_read);
};

/// The line number of a row that sets the record without reading a line
/// (the table's "-" rows: defaults and rules between lines).
inline constexpr size_t kNoLine = 0;

/// One row of a line table. Rows are read in table order, so a later row on
/// the same field wins. The writer writes every line from the first row of
/// that line that has a `write`; a line marked `ends_file` ends the written
/// file before it when it would be empty.
struct LineRow {
  size_t line;
  const FieldRule& rule;
  bool ends_file = false;
};

/// A text drop file: how far it is read, whether blanks are trimmed, whether
/// lines past its table are carried back as read, and its line table.
struct TextLayout {
  size_t line_limit;
  bool trim;
  bool keeps_lines_past_table;
  std::span<const LineRow> rows;
};

// The field a member pointer names, in the record or in its carried values.
template <typename>
struct MemberOf;
template <typename Type, typename Class>
struct MemberOf<Type Class::*> {
  using Field = Type;
  static constexpr bool kCarried = std::is_same_v<Class, CarriedValues>;
};

// The field itself, of a record that is const or not.
template <auto Member, typename Record>
requires std::is_same_v<std::remove_const_t<Record>, CallerRecord>
auto& FieldOf(Record& caller) {
  if constexpr (MemberOf<decltype(Member)>::kCarried) {
    return caller.carried.*Member;
  } else {
    return caller.*Member;
  }
}

/// The line as read, both ways.
template <auto Member>
constexpr FieldRule Text() {
  return {[](const std::string& line, CallerRecord& caller, const LineReadContext&) {
            FieldOf<Member>(caller) = line;
          },
          [](const CallerRecord& caller, const std::string&) { return FieldOf<Member>(caller); }};
}

/// The line as a number in the field's type; written as decimal text, or as
/// the text read when reading had to clamp it and the value is still the clamp.
template <auto Member>
constexpr FieldRule Number() {
  using Field = typename MemberOf<decltype(Member)>::Field;
  return {[](const std::string& line, CallerRecord& caller, const LineReadContext&) {
            FieldOf<Member>(caller) = TextToNumber<Field>(line);
          },
          [](const CallerRecord& caller, const std::string& as_read) {
            Field value = FieldOf<Member>(caller);
            if (value == TextToNumber<Field>(as_read) && ClampedOnReading<Field>(as_read))
              return as_read;
            return NumberText(value);
          }};
}

/// A flag read as `on` when the line (blanks trimmed) is "Y", else off (false
/// or 0); written "Y" when it is `on`, else "N". A number field keeps the
/// value its format gives "yes".
template <auto Member, auto on = true>
constexpr FieldRule YesFlag() {
  using Field = typename MemberOf<decltype(Member)>::Field;
  return {[](const std::string& line, CallerRecord& caller, const LineReadContext&) {
            FieldOf<Member>(caller) = Trim(line) == "Y" ? Field(on) : Field{};
          },
          [](const CallerRecord& caller, const std::string&) -> std::string {
            return FieldOf<Member>(caller) == on ? "Y" : "N";
          }};
}

/// A line kept in no field: written back as it was read.
constexpr FieldRule AsRead() {
  return {nullptr, [](const CallerRecord&, const std::string& as_read) { return as_read; }};
}

/// A number line kept in no field: written back as the number it holds in
/// the type's width, as a Number rule of that type would write it back.
template <typename Int>
constexpr FieldRule NumberAsRead() {
  return {nullptr, [](const CallerRecord&, const std::string& as_read) {
            if (ClampedOnReading<Int>(as_read)) return as_read;
            return NumberText(TextToNumber<Int>(as_read));
          }};
}

/// A rule that only reads: a side effect of a line, or a "-" row.
constexpr FieldRule ReadOnly(void (*read)(const std::string&, CallerRecord&,
                                          const LineReadContext&)) {
  return {read, nullptr};
}

/// The rows applied to the lines read (lines[n - 1] is line n).
void ApplyLineTable(const TextLayout& layout, const std::vector<std::string>& lines,
                    CallerRecord& caller, const LineReadContext& context);

/// The lines the writer writes, from the table and the lines as read.
std::vector<std::string> WrittenLines(const TextLayout& layout, const CallerRecord& caller);

}  // namespace vistrels
