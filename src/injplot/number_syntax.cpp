// Reading one number of an injection record, in any of the spellings that solvers and Fortran write.
#include "injplot/number_syntax.h"

#include <charconv>
#include <string>

namespace injplot {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

NumberStatus parse_number(std::string_view text, double& value) {
  // Step 1: check the syntax and note where the parts are, so that the conversion below sees
  // only the one spelling std::from_chars knows (no leading '+', exponent letter 'e').
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t mantissa_start = i;
  long integer_digits = 0;
  long fraction_digits = 0;
  long first_significant_integer = 0;   // 1-based index among the integer digits, 0 if none
  long first_significant_fraction = 0;  // 1-based index among the fraction digits, 0 if none
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      point ? ++fraction_digits : ++integer_digits;
      if (c != '0' && first_significant_integer == 0 && first_significant_fraction == 0) {
        (point ? first_significant_fraction : first_significant_integer) = point ? fraction_digits : integer_digits;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const std::size_t mantissa_end = i;
  if (integer_digits + fraction_digits == 0) return NumberStatus::not_a_number;

  std::string_view exponent;  // its sign and digits
  if (i < text.size()) {
    const char c = text[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      ++i;
    } else if (c != '+' && c != '-') {
      return NumberStatus::not_a_number;
    }
    const std::size_t exponent_start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent_digits_start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == exponent_digits_start || i != text.size()) return NumberStatus::not_a_number;
    exponent = text.substr(exponent_start);
  }

  // Step 2: rebuild the text as sign, mantissa, 'e', exponent and convert it.
  std::string spelled;
  spelled.reserve(text.size() + 2);
  if (negative) spelled += '-';
  spelled.append(text.substr(mantissa_start, mantissa_end - mantissa_start));
  if (!exponent.empty()) {
    spelled += 'e';
    spelled.append(exponent.front() == '+' ? exponent.substr(1) : exponent);
  }
  double converted = 0.0;
  const auto [end, error] = std::from_chars(spelled.data(), spelled.data() + spelled.size(), converted);
  if (error == std::errc() && end == spelled.data() + spelled.size()) {
    value = converted;
    return NumberStatus::ok;
  }
  if (error != std::errc::result_out_of_range) return NumberStatus::not_a_number;

  // Step 3: out of range is an overflow when the first significant digit lands left of the
  // units place once the exponent is applied; otherwise the value underflows and reads as zero.
  long exponent_value = 0;
  for (char c : exponent) {
    if (is_digit(c) && exponent_value < 1000000) exponent_value = exponent_value * 10 + (c - '0');
  }
  if (!exponent.empty() && exponent.front() == '-') exponent_value = -exponent_value;
  const long decimal_position = first_significant_integer != 0 ? integer_digits - first_significant_integer
                                                               : -first_significant_fraction;
  if (decimal_position + exponent_value > 0) return NumberStatus::out_of_range;
  value = negative ? -0.0 : 0.0;
  return NumberStatus::ok;
}

}  // namespace injplot
