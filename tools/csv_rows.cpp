// CSV text read into rows with libcsv, each with the line it starts on.
#include "csv_rows.h"

#include <csv.h>

namespace vistrels {
namespace {

// What the parser's callbacks build; the line of each row is the line of its
// first byte.
struct RowCollector {
  std::vector<SourceRow> rows;
  SourceRow current;
  int line = 1;
  // True between rows: it starts true, OnRowEnd sets it again, and Feed clears it at the first
  // byte that is neither CR nor LF.
  bool awaiting_row = true;

  static void OnField(void* data, size_t size, void* self) {
    auto* collector = static_cast<RowCollector*>(self);
    collector->current.fields.emplace_back(static_cast<const char*>(data), size);
  }
  static void OnRowEnd(int, void* self) {
    auto* collector = static_cast<RowCollector*>(self);
    // After the move the row's contents are not to be relied on, so a fresh one takes its place
    // before the next field is appended.
    collector->rows.push_back(std::move(collector->current));
    collector->current = SourceRow{};
    collector->awaiting_row = true;
  }
};

class CsvParser {
 public:
  CsvParser() {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0)
      throw CsvSyntaxError(0, "the CSV parser could not start");
  }
  ~CsvParser() { csv_free(&parser_); }
  // The parser owns a buffer that csv_free releases; a copied object would release it twice.
  CsvParser(const CsvParser&) = delete;
  CsvParser& operator=(const CsvParser&) = delete;

  // One byte at a time, so that every row knows the line it began on.
  void Feed(char byte, RowCollector& collector) {
    // In "a\r\nb" the CR ends the first row, the LF is passed over here, and b gives the second
    // row its line, 2.
    if (collector.awaiting_row && byte != '\r' && byte != '\n') {
      collector.awaiting_row = false;
      collector.current.line = collector.line;
    }
    if (csv_parse(&parser_, &byte, 1, RowCollector::OnField, RowCollector::OnRowEnd, &collector) !=
        1)
      Fail(collector.line);
    // Counted after the parse, so an LF still belongs to the line it ends. An LF inside quotes
    // counts too.
    if (byte == '\n') ++collector.line;
  }

  void Finish(RowCollector& collector) {
    // A last row without a newline is delivered here. An unclosed quote is reported where its row
    // began, because the quote has swallowed everything up to the end.
    if (csv_fini(&parser_, RowCollector::OnField, RowCollector::OnRowEnd, &collector) != 0)
      Fail(collector.current.line);
  }

 private:
  [[noreturn]] void Fail(int line) {
    throw CsvSyntaxError(line, std::string("malformed CSV (") + csv_strerror(csv_error(&parser_)) +
                                   "): check the quotes");
  }
  csv_parser parser_;
};

bool NeedsQuotes(const std::string& field) {
  if (field.find_first_of(",\"\r\n") != std::string::npos) return true;
  // ParseCsvRows strips outer blanks from unquoted fields, so only quotes bring them back
  // unchanged.
  return !field.empty() && (field.front() == ' ' || field.front() == '\t' || field.back() == ' ' ||
                            field.back() == '\t');
}

std::string Quoted(const std::string& field) {
  // Room for the worst case, every byte a doubled quote plus the two outer ones. For a"b that is 8
  // bytes, of which csv_write uses 6.
  std::string quoted(field.size() * 2 + 2, '\0');
  quoted.resize(csv_write(quoted.data(), quoted.size(), field.data(), field.size()));
  return quoted;
}

}  // namespace

std::vector<SourceRow> ParseCsvRows(std::string_view text) {
  RowCollector collector;
  CsvParser parser;
  for (char byte : text) parser.Feed(byte, collector);
  parser.Finish(collector);
  return collector.rows;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += NeedsQuotes(fields[i]) ? Quoted(fields[i]) : fields[i];
  }
  return line + "\n";
}

}  // namespace vistrels
