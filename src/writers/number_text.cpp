// Writes the numbers of the OpenFOAM tables and the CSV files: E notation or the shortest text.
#include "writers/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "textio/format/number_fields.h"
#include "textio/format/point_record_shape.h"

namespace writers {
namespace {

template <typename Real>
std::size_t write_not_finite(char* out, Real value) {
  const std::string_view text = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
  std::copy(text.begin(), text.end(), out);
  return text.size();
}

// std::to_chars writes the exponent with a lower-case "e"; the tables use the upper case, as
// the Fluent records do.
std::size_t upper_case_exponent(char* first, char* last) {
  for (char* at = first; at != last; ++at) {
    if (*at == 'e') *at = 'E';
  }
  return static_cast<std::size_t>(last - first);
}

}  // namespace

std::size_t write_e_notation(char* out, float value, int digits) {
  if (!std::isfinite(value)) return write_not_finite(out, value);
  if (digits == 0) {
    // Zero is written without a sign, as the records write it.
    const auto result =
        std::to_chars(out, out + longest_number_text, value == 0 ? 0.0f : value, std::chars_format::scientific);
    return upper_case_exponent(out, result.ptr);
  }
  // The point records' field renderer writes their digits, and fast; its field is right-justified
  // behind a blank and the place of the sign, which are left out here.
  const textio::PointRecordShape shape{digits};
  char field[textio::PointRecordShape{textio::most_significant_digits}.field_width()];
  textio::render_exponent_field_into(field, value, shape);
  const std::size_t first = field[1] == '-' ? 1 : 2;
  const std::size_t length = static_cast<std::size_t>(shape.field_width()) - first;
  std::memcpy(out, field + first, length);
  return length;
}

std::size_t write_e_notation(char* out, double value, int digits) {
  if (!std::isfinite(value)) return write_not_finite(out, value);
  if (value == 0) value = 0;  // zero without a sign, as the records write it
  const auto result =
      digits == 0 ? std::to_chars(out, out + longest_number_text, value, std::chars_format::scientific)
                  : std::to_chars(out, out + longest_number_text, value, std::chars_format::scientific, digits - 1);
  return upper_case_exponent(out, result.ptr);
}

std::size_t write_csv_number(char* out, float value, int digits) {
  if (digits != 0) return write_e_notation(out, value, digits);
  if (!std::isfinite(value)) return write_not_finite(out, value);
  const auto result = std::to_chars(out, out + longest_number_text, value);
  return static_cast<std::size_t>(result.ptr - out);
}

}  // namespace writers
