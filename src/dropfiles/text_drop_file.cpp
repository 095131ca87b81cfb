// The reader, writer, parse and serialise shared by every text format with a
// line table: the text-line loop, then the table one way or the other.
#include "dropfiles/drop_file_io.h"
#include "dropfiles/drop_file_registry.h"
#include "files/file_rewrite.h"
#include "files/files.h"

namespace vistrels {
namespace {

TextLineLoop LoopFor(const TextLayout& layout) {
  return TextLineLoop(layout.line_limit, layout.trim, layout.keeps_lines_past_table);
}

void ApplyTextLines(const DropFileFormatRow& format, TextLines lines, CallerRecord& caller,
                    const LocalTime& now) {
  caller.drop_file_format = format.code;
  caller.drop_file_line_end = lines.line_end;
  ApplyLineTable(*format.layout, lines.lines, caller, {now, format.check_location});
  caller.carried.lines_as_read = std::move(lines.lines);
  caller.carried.lines_past_table = std::move(lines.lines_past_limit);
}

void ParseText(const DropFileFormatRow& format, std::string_view bytes, CallerRecord& caller,
               const LocalTime& now) {
  TextLineLoop loop = LoopFor(*format.layout);
  loop.Feed(bytes);
  ApplyTextLines(format, loop.Finish(), caller, now);
}

void ReadText(const DropFileFormatRow& format, CallerRecord& caller,
              const DropFileContext& context) {
  TextLines lines =
      LoadTextLines(caller.drop_file_path, format.check_location, LoopFor(*format.layout));
  ApplyTextLines(format, std::move(lines), caller, context.now);
}

std::string SerialiseText(const DropFileFormatRow& format, const CallerRecord& caller,
                          const LocalTime&) {
  return JoinTextLines(WrittenLines(*format.layout, caller), caller.drop_file_line_end);
}

// Through a temporary file renamed into place: a failure part-way leaves the
// BBS the file it wrote.
void WriteText(const DropFileFormatRow& format, const CallerRecord& caller, const LocalTime& now) {
  RewriteFile(caller.drop_file_path, SerialiseText(format, caller, now));
}

// USERINFO.DAT comes with the DOOR.SYS of its directory, read first.
void ReadUserInfoWithItsDoorSys(const DropFileFormatRow& format, CallerRecord& caller,
                                const DropFileContext& context) {
  std::string path = caller.drop_file_path;
  size_t name_length = std::min(std::string_view(format.name.text).size(), path.size());
  caller.drop_file_path = path.substr(0, path.size() - name_length) + "DOOR.SYS";
  ReadDropFile(kDoorSys, caller, context);
  caller.drop_file_path = path;
  ReadText(format, caller, context);
}

}  // namespace

const DropFileFunctions kTextWrittenBack{ReadText, WriteText, ParseText, SerialiseText};
const DropFileFunctions kTextReadOnly{ReadText, nullptr, ParseText, nullptr};
const DropFileFunctions kUserInfoFunctions{ReadUserInfoWithItsDoorSys, WriteText, ParseText,
                                           SerialiseText};

}  // namespace vistrels
