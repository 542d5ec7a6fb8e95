// Writing numbers for people: data values as the file has them, derived values to 6 digits.
#include "injplot/number_text.h"

#include <charconv>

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
  return from_chars_result(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits));
}

std::string fixed_text(double value, int decimals) {
  char buffer[400];
  std::string text =
      from_chars_result(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals));
  // A negative value that rounds to zero is written without its sign.
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace injplot
