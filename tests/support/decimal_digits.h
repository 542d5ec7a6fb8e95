// Decimals and the single-precision values they read back as, worked out from the standard
// library's exact rounding and reading alone: the yardstick for fields that hold the fewest
// digits that read back.
#pragma once

#include <optional>
#include <string_view>

namespace test_support {

// The float that `text` reads back as, or nothing when it reads as no finite float or has
// characters beyond the number.
std::optional<float> read_back(std::string_view text);

// Whether some decimal of `digits` significant digits (1 to 17) reads back as `value` (finite,
// not zero).
bool some_decimal_of_digits_reads_back(float value, int digits);

// The significant digits that the number field of a finite, non-zero value shows, its trailing
// zeros not counted: 1 for "  1.0000E-05", 8 for " -2.2155674E-01".
int digits_shown(std::string_view field);

}  // namespace test_support
