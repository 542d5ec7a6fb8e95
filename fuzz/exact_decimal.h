// Exact checks that decimal digits are a binary floating-point value correctly rounded, in
// integer arithmetic that shares nothing with the renderers under test.
#pragma once

#include <string_view>

namespace fuzz {

// The e with 10^e <= |value| < 10^(e+1); `value` finite and non-zero.
int decimal_exponent(double value);

// True when `digits` (n digits, the first non-zero) with the point after the first and the
// decimal exponent `exponent` are |value| rounded to n significant digits, an exact tie going
// to the even digit and a carry into a new leading digit raising the exponent (9.99997 to 5
// digits is 1.0000 with exponent 1). Every float is exactly a double, so this serves both.
bool is_rounded_to_significant_digits(double value, std::string_view digits, int exponent);

// True when the integer `digits` times 10^-decimals is |value| rounded to `decimals` places,
// an exact tie going to the even last digit.
bool is_rounded_to_decimals(double value, std::string_view digits, int decimals);

}  // namespace fuzz
