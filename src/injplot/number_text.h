// Writing numbers for people: data values as the file has them, derived values to 6 digits.
#pragma once

#include <string>

namespace injplot {

// The shortest text that reads back as `value` ("0.49557", "1e-05", "300"); zero has no sign.
std::string shortest_text(double value);
// `value` to `digits` significant digits, trailing zeros dropped ("0.00886", "9.7e-06").
std::string significant_text(double value, int digits = 6);
// `value` with `decimals` digits after the point ("12.50"): coordinates in the picture.
std::string fixed_text(double value, int decimals);

}  // namespace injplot
