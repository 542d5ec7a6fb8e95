// Reading one line of an injection file's body into the numbers of its record.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "injplot/field_layout.h"
#include "injplot/line_syntax.h"

namespace injplot {

// Reads the records of one file, line by line. One parser serves one thread: it keeps the
// text and value of each field's last number, because most fields repeat from one record to
// the next (the particle fields always, a row's y across the row), so that a repeated number
// is compared, not converted again. The values never depend on what came before.
class RecordParser {
 public:
  enum class Outcome { blank, record, damaged };

  explicit RecordParser(const FieldLayout& layout);

  // Reads `line` (without its line feed) into `values`, resized to the field count. A blank line
  // gives blank; a damaged one gives damaged and the message (without file and line) in
  // `error`. `ends_file` says the line is the file's last and has no line feed, so that a
  // record left open there is told as cut off.
  Outcome parse(std::string_view line, bool ends_file, std::vector<double>& values, std::string& error);

 private:
  struct CachedNumber {
    std::array<char, 32> text{};
    std::size_t length = 0;  // 0: nothing cached
    double value = 0.0;
  };

  // The common form, `( ( n n ... ) )` or `((n ... ))` with plain numbers; false for every
  // other line, which the general reading then takes, with the same values.
  bool parse_common(std::string_view line, std::vector<double>& values);
  bool number_of_field(std::size_t field, std::string_view token, double& value);
  Outcome parse_general(std::string_view line, bool ends_file, std::vector<double>& values, std::string& error);

  const FieldLayout& layout_;
  std::vector<CachedNumber> cache_;
  LineTokens tokens_;
};

}  // namespace injplot
