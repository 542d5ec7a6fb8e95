// Streaming an injection file record by record, with messages that name the file and line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "injplot/field_layout.h"
#include "injplot/line_syntax.h"

namespace injplot {

// A file that cannot be read as an injection file. `line` is 0 when the fault is the file's as
// a whole (missing, a directory, empty). what() is the message without file and line.
class InputError : public std::runtime_error {
 public:
  InputError(std::string file, std::size_t line, const std::string& message)
      : std::runtime_error(message), file_(std::move(file)), line_(line) {}
  const std::string& file() const { return file_; }
  std::size_t line() const { return line_; }
  // "inj.dat:57: expected 9 numbers, found 4", or "inj.dat: is a directory".
  std::string located_message() const;

 private:
  std::string file_;
  std::size_t line_;
};

// Reads one injection file: a header of field names, then one record of numbers per point,
// each on a line of its own; blank lines are skipped, line ends may be LF or CR LF, and a
// UTF-8 byte-order mark is passed over. A file whose first line is already a record has no
// header; its fields are taken in the solver's standard order (standard_layout). The file is
// read in blocks, so memory does not grow with its size.
class InjectionReader {
 public:
  // Opens the file named `name` and reads up to its first record. Throws InputError.
  explicit InjectionReader(const std::string& name);

  const FieldLayout& layout() const { return layout_; }
  // The number of records the file's size suggests, from the length of the first record read;
  // 0 when unknown. Only a hint for reserving memory.
  std::size_t estimated_records() const { return estimated_records_; }

  // Fills `values` (resized to the field count) with the next record. False at the end of
  // the file. Throws InputError for a damaged record.
  bool next_record(std::vector<double>& values);

 private:
  // The next line without its line feed; false at the end of the file.
  bool next_line(std::string_view& line);
  void fill_buffer();
  [[noreturn]] void fail(const std::string& message) const;
  void read_values(std::vector<double>& values);

  std::string name_;
  std::ifstream in_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // start of the unread part of the buffer
  std::size_t end_ = 0;    // end of the bytes read into the buffer
  bool at_end_ = false;    // the file has no more bytes beyond the buffer
  bool line_unterminated_ = false;  // the current line is the file's last and has no line feed
  std::size_t line_number_ = 0;
  std::size_t line_length_ = 0;    // of the line last read
  std::uintmax_t file_size_ = 0;   // 0 when not a regular file
  LineTokens tokens_;
  bool record_pending_ = false;  // a file without header: its first record is already cut
  FieldLayout layout_;
  std::size_t estimated_records_ = 0;
};

}  // namespace injplot
