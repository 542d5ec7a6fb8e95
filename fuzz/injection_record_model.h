// A plain second account of injplot's record syntax, for the fuzz target of its reader: a line
// cut into groups and tokens by the rules as its manual page tells them, and numbers read by the
// C library after their spelling is put into the C library's.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace fuzz {

struct ModelRecord {
  enum class Kind { blank, record, damaged } kind = Kind::blank;
  std::vector<double> values;  // for a record
};

// The line (without its line feed) as a record of `fields` numbers.
ModelRecord model_record(std::string_view line, std::size_t fields);

// One number: false when the text is none, or too large for a double.
bool model_number(std::string_view text, double& value);

}  // namespace fuzz
