// Decimals and the single-precision values they read back as, worked out from the standard
// library's exact rounding and reading alone.
#include "decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <system_error>

namespace test_support {

std::optional<float> read_back(std::string_view text) {
  float value = 0.0f;
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (error != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The decimals that read back as a value lie on one interval around it, so if any of `digits`
// digits does, one of the two that bracket the value does: the value's exact rounding to `digits`
// digits and its neighbour on the value's other side. Both neighbours are tried, and where the
// rounding is a power of ten, the nines just below it.
bool some_decimal_of_digits_reads_back(float value, int digits) {
  char text[64];
  const auto result = std::to_chars(text, std::end(text), std::fabs(value), std::chars_format::scientific, digits - 1);
  const std::string_view rounded(text, static_cast<std::size_t>(result.ptr - text));
  const std::size_t letter = rounded.find('e');
  std::string mantissa(rounded.substr(0, letter));
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  int exponent = 0;
  const std::string_view exponent_text = rounded.substr(letter + (rounded[letter + 1] == '+' ? 2 : 1));
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  const long long m = std::stoll(mantissa);
  const int place = exponent - (digits - 1);  // the exponent of the last digit
  long long power = 1;                        // 10^(digits - 1): the mantissa of a power of ten
  for (int i = 1; i < digits; ++i) power *= 10;
  const struct {
    long long mantissa;
    int place;
  } candidates[] = {{m - 1, place}, {m, place}, {m + 1, place}, {10 * m - 1, place - 1}};
  for (const auto& c : candidates) {
    if (c.mantissa <= 0 || (c.place != place && m != power)) continue;
    const std::optional<float> back = read_back(std::to_string(c.mantissa) + "e" + std::to_string(c.place));
    if (back && *back == std::fabs(value)) return true;
  }
  return false;
}

int digits_shown(std::string_view field) {
  const std::string_view mantissa = field.substr(0, field.find('E'));
  const std::size_t first = mantissa.find_first_of("123456789");
  const std::size_t last = mantissa.find_last_of("123456789");
  if (first == std::string_view::npos) return 0;
  int digits = 0;
  for (std::size_t i = first; i <= last; ++i) digits += mantissa[i] == '.' ? 0 : 1;
  return digits;
}

}  // namespace test_support
