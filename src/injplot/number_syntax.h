// Reading one number of an injection record, in any of the spellings that solvers and Fortran write.
#pragma once

#include <string_view>

namespace injplot {

enum class NumberStatus { ok, not_a_number, out_of_range };

// Reads `text` as a whole: an optional sign, digits with at most one point, then optionally an
// exponent, either a letter E, e, D or d with an optional sign and digits, or a sign and digits
// with no letter (`1.0-300`, as Fortran writes a three-digit exponent). A value too large for
// a double is out_of_range; one too small becomes zero (or a subnormal). Infinities, NaNs and
// hexadecimal forms are not numbers. `value` is set only when the status is ok.
NumberStatus parse_number(std::string_view text, double& value);

}  // namespace injplot
