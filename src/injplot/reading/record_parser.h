// Reading one line of an injection file's body into the numbers of its record.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "injplot/reading/field_layout.h"
#include "injplot/reading/line_syntax.h"

namespace injplot {

// Reads the records of one file, line by line. One parser serves one thread. Most fields repeat
// from one record to the next (the particle fields always, a row's y across the row), and a
// writer of fixed-width fields gives every record the same length: so the parser keeps the
// last record of the common form it read, and a line of the same length that differs from it
// only within numbers has the same form, and only its changed numbers are converted. The
// values never depend on what came before.
class RecordParser {
 public:
  enum class Outcome { blank, record, damaged };

  explicit RecordParser(const FieldLayout& layout);

  // Reads `line` (without its line feed) into values(). A blank line gives blank; a damaged one
  // gives damaged and the message (without file and line) in `error`. `ends_file` says the line
  // is the file's last and has no line feed, so that a record left open there is told as cut off.
  Outcome parse(std::string_view line, bool ends_file, std::string& error);
  // The record's values, one for each field, after parse() gave a record.
  const std::vector<double>& values() const { return values_; }

  // After a record: whether every field may have changed from the record before, or only those
  // changed() lists, in order (the others have the values they had).
  bool all_changed() const { return all_changed_; }
  const std::vector<std::size_t>& changed() const { return changed_; }

 private:
  struct Span {
    std::size_t start;
    std::size_t length;
  };

  // A line of the last line's length that differs from it only within its numbers, each changed
  // one plain; false for any other line.
  bool parse_like_last(std::string_view line);
  // The common form, `( ( n n ... ) )` or `((n ... ))` with plain numbers; false for every
  // other line, which the general reading then takes, with the same values.
  bool parse_common(std::string_view line);
  Outcome parse_general(std::string_view line, bool ends_file, std::string& error);

  const FieldLayout& layout_;
  static constexpr std::size_t longest_kept = 512;
  std::array<char, longest_kept> last_{};  // the last line of the common form, when it fits
  std::size_t last_length_ = 0;            // 0: none kept
  std::vector<Span> spans_;                // of its numbers
  std::vector<double> values_;             // the last record's, those of the last line when kept
  std::vector<std::size_t> changed_;
  bool all_changed_ = true;
  LineTokens tokens_;
};

}  // namespace injplot
