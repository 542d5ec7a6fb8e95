// Opening an injection file, reading its header, and handing out its body in blocks of lines.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "injplot/reading/field_layout.h"
#include "injplot/reading/opened_text.h"
#include "injplot/reading/record_file.h"
#include "injplot/reading/text_blocks.h"

namespace injplot {

// A record must fit on one line of at most this many bytes; a longer line is refused rather
// than held.
inline constexpr std::size_t longest_line = 1 << 20;

// The message for a line longer than longest_line whose first bytes are `start`: binary data is
// told as such, so that a file without line feeds is not taken for one long record.
std::string too_long_message(std::string_view start);

// One injection file: a header of field names, then one record of numbers per point, each on a
// line of its own; blank lines are skipped, line ends may be LF or CR LF, and a UTF-8
// byte-order mark is passed over. A file whose first line is already a record has no header;
// its fields are taken in the solver's standard order (standard_layout). The body is read in
// blocks, so memory does not grow with the file's size.
class InjectionReader : public RecordFile {
 public:
  // Opens the file named `name` and reads its header. Throws InputError.
  InjectionReader(const std::string& name, std::size_t block_size);
  // Reads the header of a file opened already.
  explicit InjectionReader(OpenedText file);

  const std::string& name() const override { return file_.name; }
  FileFormat format() const override { return FileFormat::fluent; }
  const FieldLayout& layout() const override { return layout_; }
  // The lines before the body: the header and any blank lines before it (0 without header).
  std::size_t header_lines() const override { return header_lines_; }

  // Fills `block` with the next lines of the body; false at the end of the file. Throws
  // InputError for a read error.
  bool next_block(TextBlock& block) override;
  // Reads the records with a RecordParser of the file's layout.
  std::unique_ptr<BlockReader> block_reader() const override;

 private:
  [[noreturn]] void fail(std::size_t line, const std::string& message) const;
  void read_header();

  OpenedText file_;
  TextBlock pending_;  // the body's first lines, read with the header
  bool pending_given_ = false;
  std::size_t header_lines_ = 0;
  FieldLayout layout_;
};

}  // namespace injplot
