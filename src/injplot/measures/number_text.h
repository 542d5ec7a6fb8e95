// Writing numbers for people: data values as the file has them, derived values to 6 digits.
#pragma once

#include <cstddef>
#include <string>

namespace injplot {

// The shortest text that reads back as `value` ("0.49557", "1e-05", "300"); zero has no sign.
std::string shortest_text(double value);
// `value` to `digits` significant digits, trailing zeros dropped ("0.00886", "9.7e-06").
std::string significant_text(double value, int digits = 6);
// `value` rounded to a multiple of 10^exponent and written with no more digits than that needs
// ("0.5" for 0.49999999999999994 to 1e-8; "2e-08" for 1.66667e-08): a figure no more precise
// than what it is derived from.
std::string resolved_text(double value, int exponent);
// `value` with `decimals` digits after the point ("12.50"): coordinates in the picture.
std::string fixed_text(double value, int decimals);
// A count with a comma between each three digits ("999,972"), as people read long counts.
std::string count_text(std::size_t count);
// A percentage without its sign, to two significant digits but never in exponent form and never
// with a digit after the point beyond the tens: "100", "33", "4.5", "0.12", "0".
std::string percent_text(double percent);

}  // namespace injplot
