// Writing numbers for people: data values as the file has them, derived values to 6 digits.
#include "injplot/measures/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace injplot {
namespace {

std::string from_chars_result(char* begin, std::to_chars_result result) {
  std::string text(begin, result.ptr);
  if (text == "-0") return "0";
  return text;
}

}  // namespace

std::string shortest_text(double value) {
  char buffer[64];
  return from_chars_result(buffer, std::to_chars(buffer, buffer + sizeof buffer, value));
}

std::string significant_text(double value, int digits) {
  char buffer[64];
  return from_chars_result(buffer,
                           std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits));
}

std::string resolved_text(double value, int exponent) {
  if (!std::isfinite(value) || value == 0.0) return shortest_text(value);
  // Dividing by an exact power of ten rounds once, so 0.5 stays 0.5.
  const double power = std::pow(10.0, exponent <= 0 ? -exponent : exponent);
  const double scaled = exponent <= 0 ? value * power : value / power;
  if (!std::isfinite(power) || !(std::fabs(scaled) < 1e17)) return significant_text(value);
  const double rounded = exponent <= 0 ? std::round(scaled) / power : std::round(scaled) * power;
  if (rounded == 0.0) return "0";
  if (!std::isfinite(rounded)) return significant_text(value);
  const int digits = static_cast<int>(std::floor(std::log10(std::fabs(rounded)))) - exponent + 1;
  return significant_text(rounded, std::clamp(digits, 1, 17));
}

std::string fixed_text(double value, int decimals) {
  char buffer[400];
  std::string text = from_chars_result(
      buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals));
  // A negative value that rounds to zero is written without its sign.
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string count_text(std::size_t count) {
  const std::string digits = std::to_string(count);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string percent_text(double percent) {
  const double magnitude = std::fabs(percent);
  if (!std::isfinite(magnitude)) return shortest_text(magnitude);
  if (magnitude == 0.0) return "0";
  // Two significant digits, but no decimals from 10 on: "100", not "1e+02".
  int decimals = magnitude >= 10.0 ? 0 : 1 - static_cast<int>(std::floor(std::log10(magnitude)));
  std::string text = fixed_text(magnitude, decimals);
  // Rounding may carry into a new digit (9.96 gives "10.0"): then one decimal fewer.
  if (decimals > 0 && std::stod(text) >= std::pow(10.0, 2 - decimals) * (1.0 - 1e-12)) {
    text = fixed_text(magnitude, --decimals);
  }
  return text;
}

}  // namespace injplot
