// Reading one number of an injection record, in any of the spellings that solvers write.
#include "injplot/reading/number_syntax.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace injplot {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool equal_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// NaN, Inf or Infinity as a writer spells a value that is not finite; false for anything else.
bool parse_non_finite(std::string_view text, double& value) {
  if (equal_ignoring_case(text, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (equal_ignoring_case(text, "inf") || equal_ignoring_case(text, "infinity")) {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  return false;
}

// Appends the digits from `p` on (up to `end`) to `significand`: eight at a time where eight
// digits follow one another (one multiplication for each pair, each four and each eight of them,
// on a little-endian machine), the rest one by one. Returns where the digits end.
const char* take_digits(const char* p, const char* const end, std::uint64_t& significand) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, p, 8);
      // Every byte from '0' to '9': its high nibble 3, and still 3 once 6 is added.
      if ((chunk & 0xF0F0F0F0F0F0F0F0ull) != 0x3030303030303030ull ||
          ((chunk + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) != 0x3030303030303030ull) {
        break;
      }
      chunk &= 0x0F0F0F0F0F0F0F0Full;
      chunk = (chunk * 10 + (chunk >> 8)) & 0x00FF00FF00FF00FFull;
      chunk = (chunk * 100 + (chunk >> 16)) & 0x0000FFFF0000FFFFull;
      chunk = (chunk * 10000 + (chunk >> 32)) & 0x00000000FFFFFFFFull;
      significand = significand * 100000000 + chunk;
      p += 8;
    }
  }
  for (; p != end && is_digit(*p); ++p) significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
  return p;
}

// 10^0 to 10^22, every one exact in a double.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

bool parse_plain_number(std::string_view text, double& value) {
  // Step 1: the significand as an integer and the power of ten it is scaled by. Leading zeros
  // are passed over first; then at most 19 digits always fit into 64 bits, so no digit needs a
  // test of its own.
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const char* const first_digit = p;
  while (p != end && *p == '0') ++p;
  std::uint64_t significand = 0;
  const char* significant_start = p;
  p = take_digits(p, end, significand);
  std::ptrdiff_t significant = p - significant_start;
  bool any_digit = p != first_digit;
  int exponent = 0;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    if (significant == 0) {
      while (p != end && *p == '0') ++p;
    }
    significant_start = p;
    p = take_digits(p, end, significand);
    exponent = -static_cast<int>(p - fraction);
    significant += p - significant_start;
    any_digit = any_digit || p != fraction;
  }
  if (!any_digit || significant > 19) return false;
  if (p != end) {
    if (*p != 'E' && *p != 'e' && *p != 'D' && *p != 'd') return false;
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '-' || *p == '+')) exponent_negative = *p++ == '-';
    const char* const exponent_digits = p;
    int written = 0;
    for (; p != end && is_digit(*p) && p - exponent_digits < 4; ++p) written = written * 10 + (*p - '0');
    if (p == exponent_digits || p != end) return false;
    exponent += exponent_negative ? -written : written;
  }

  // Step 2: one correctly rounded operation on exact operands gives the correctly rounded
  // value, which is what the full conversion gives too.
  if (significand == 0) {
    value = negative ? -0.0 : 0.0;
    return true;
  }
  if (significand > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) return false;
  const double exact = static_cast<double>(significand);
  const double magnitude =
      exponent >= 0 ? exact * exact_powers_of_ten[exponent] : exact / exact_powers_of_ten[-exponent];
  value = negative ? -magnitude : magnitude;
  return true;
}

NumberStatus parse_number(std::string_view text, double& value) {
  if (parse_non_finite(text, value)) return NumberStatus::ok;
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
  const long decimal_position =
      first_significant_integer != 0 ? integer_digits - first_significant_integer : -first_significant_fraction;
  if (decimal_position + exponent_value > 0) return NumberStatus::out_of_range;
  value = negative ? -0.0 : 0.0;
  return NumberStatus::ok;
}

}  // namespace injplot
