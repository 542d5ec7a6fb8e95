// Reading CSV tables with a header of column names, as injgen writes them, as files of records.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "injplot/reading/opened_text.h"
#include "injplot/reading/record_file.h"

namespace injplot {

// The columns a CSV header names: each column's field in the records' values, or the label
// column (the injector).
struct CsvColumns {
  static constexpr std::size_t label = static_cast<std::size_t>(-1);
  std::vector<std::size_t> field;  // for each column
  FieldLayout layout;
};

// The columns of `header` (a line without its line end), each name as RFC 4180 quotes it and
// with a unit in parentheses after it left off ("x (m)" is x): x, y and z (any letter case) are
// needed, a column named injector is the label, mdot or a mass-flow name the mass flow, every
// other column a number. An error text (empty on success) for a header without them, a name given
// twice or a quote left open.
std::string csv_columns(std::string_view header, CsvColumns& columns);

// A CSV table (RFC 4180, LF or CR LF line ends, a UTF-8 byte-order mark passed over): the header
// line, then one record per row. A quoted label may hold line feeds; blocks are cut only between
// records. The body is read in blocks.
class CsvTableReader : public RecordFile {
 public:
  explicit CsvTableReader(OpenedText file);

  const std::string& name() const override { return file_.name; }
  const FieldLayout& layout() const override { return columns_.layout; }
  FileFormat format() const override { return FileFormat::csv; }
  std::size_t header_lines() const override { return header_lines_; }
  bool next_block(TextBlock& block) override;
  std::unique_ptr<BlockReader> block_reader() const override;

 private:
  bool next_raw_block(TextBlock& block);

  OpenedText file_;
  LineCursor cursor_{file_};
  bool rest_given_ = false;
  CsvColumns columns_;
  std::size_t header_lines_ = 0;
  TextBlock more_;  // a block read to finish a record left open by a quoted line feed
};

}  // namespace injplot
