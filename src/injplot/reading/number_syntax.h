// Reading one number of an injection record, in any of the spellings that solvers write.
#pragma once

#include <string_view>

namespace injplot {

enum class NumberStatus { ok, not_a_number, out_of_range };

// Reads `text` as a whole: an optional sign, digits with at most one point, then optionally an
// exponent, either a letter E, e, D or d with an optional sign and digits, or a sign and digits
// with no letter (`1.0-300`: a three-digit exponent written without its letter). A value too
// large for a double is out_of_range; one too small becomes zero (or a subnormal). The words
// NaN, Inf and Infinity (any letter case, Inf and Infinity with an optional sign), which
// writers put where a value is not finite, read as NaN and infinities. Hexadecimal forms are
// not numbers.
// `value` is set only when the status is ok.
NumberStatus parse_number(std::string_view text, double& value);

// The common case of parse_number, fast: a plain decimal (optional sign, digits with at most
// one point, an exponent with a letter) of at most 19 significant digits whose value needs
// one exact operation (significand below 2^53, power of ten within 10^22). Sets `value` to
// what parse_number gives and returns true; returns false, with `value` untouched, for every
// other text, which parse_number then reads.
bool parse_plain_number(std::string_view text, double& value);

}  // namespace injplot
