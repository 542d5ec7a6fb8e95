// The syntax check of free-form numeric values and the cutting of their integer and real forms.
#include "textio/input/numeric_syntax.h"

#include <cstddef>

namespace textio::detail {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

bool is_exponent_letter(char c) { return c == 'D' || c == 'E' || c == 'Q' || c == 'd' || c == 'e' || c == 'q'; }

// Advances `pos` over a run of digits and returns the run.
std::string_view take_digits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && is_digit(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

}  // namespace

bool ends_numeric_value(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/' || c == ')' || c == '*'; }

ReadFailure check_numeric_syntax(std::string_view value) {
  bool seen_point = false;
  bool seen_letter = false;
  bool seen_sign = false;
  bool seen_digit = false;
  // Every sign and letter needs a digit between it and the sign before it (or the start).
  bool digit_since_sign = false;
  for (const char c : value) {
    if (is_digit(c)) {
      seen_digit = true;
      digit_since_sign = true;
    } else if (is_sign(c)) {
      if (seen_sign && !digit_since_sign) return ReadFailure::syntax;  // <+-5>, <1e+-5>
      seen_sign = true;
      digit_since_sign = false;
    } else if (c == '.') {
      if (seen_point) return ReadFailure::syntax;
      seen_point = true;
    } else if (is_exponent_letter(c)) {
      if (seen_letter || !digit_since_sign) return ReadFailure::syntax;  // <1e5e5>, <.e5>, <5-e3>
      seen_letter = true;
    } else {
      return ReadFailure::syntax;
    }
  }
  // The last sign needs a digit after it: <5->, <1e+>; and some digit must be there at all.
  if (!seen_digit || (seen_sign && !digit_since_sign)) return ReadFailure::syntax;
  return ReadFailure::none;
}

bool has_integer_form(std::string_view value) {
  for (const char c : value) {
    if (c == '.' || is_exponent_letter(c)) return false;
  }
  return true;
}

ReadFailure convert_integer_form(std::string_view value, std::int32_t& result) {
  std::size_t pos = 0;
  bool negative = false;
  if (!value.empty() && is_sign(value[0])) {
    negative = value[0] == '-';
    pos = 1;
  }
  if (pos == value.size()) return ReadFailure::conversion;
  // The magnitude of -2147483648 is one more than the largest positive value.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  std::uint64_t magnitude = 0;
  for (; pos < value.size(); ++pos) {
    const char c = value[pos];
    if (!is_digit(c)) return ReadFailure::conversion;  // also an inner sign: <1-2>
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (magnitude > limit) return ReadFailure::conversion;
  }
  // Widened before the negation so that 2^31 does not overflow.
  const std::int64_t signed_value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  result = static_cast<std::int32_t>(signed_value);
  return ReadFailure::none;
}

ReadFailure split_real_form(std::string_view value, DecimalParts& parts) {
  parts = DecimalParts{};
  std::size_t pos = 0;
  if (pos < value.size() && is_sign(value[pos])) {
    parts.negative = value[pos] == '-';
    ++pos;
  }
  parts.integer_digits = take_digits(value, pos);
  if (pos < value.size() && value[pos] == '.') {
    ++pos;
    parts.fraction_digits = take_digits(value, pos);
  }
  // <.-5> passes the syntax check, but a mantissa needs a digit.
  if (parts.integer_digits.empty() && parts.fraction_digits.empty()) return ReadFailure::conversion;
  if (pos == value.size()) return ReadFailure::none;

  if (is_exponent_letter(value[pos])) {
    ++pos;
    if (pos == value.size()) return ReadFailure::none;  // <1e> is 1: a letter alone is no exponent
    if (is_sign(value[pos])) {
      parts.exponent_negative = value[pos] == '-';
      ++pos;
    }
  } else if (is_sign(value[pos])) {
    // A sign without a letter opens the exponent: <1.0+5> is 1.0 x 10^5.
    parts.exponent_negative = value[pos] == '-';
    ++pos;
  } else {
    return ReadFailure::conversion;
  }
  parts.exponent_digits = take_digits(value, pos);
  if (parts.exponent_digits.empty()) return ReadFailure::conversion;  // <1e.5>
  // Anything after the exponent digits: a point <1e5.5>, a sign <1-2-3>, a letter <1-2e5>.
  if (pos != value.size()) return ReadFailure::conversion;
  return ReadFailure::none;
}

}  // namespace textio::detail
