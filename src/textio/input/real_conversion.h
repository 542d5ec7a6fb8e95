// Conversion of a decimal real-form value to the single- or double-precision number an item stores.
#pragma once

#include <cstdint>

#include "textio/input/numeric_syntax.h"

namespace textio::detail {

// The double-precision 10^e that the conversion multiplies by, for -72 <= e <= 38: the
// correctly rounded value down to -46, below that the product of two correctly rounded values.
double conversion_power_of_ten(int e);

// Converts a real-form value to single precision (the reader's conversion of a real item).
// Returns false when the value overflows (a conversion failure for the caller); a value too small for
// single precision gives a zero or subnormal result and no error. The text's sign is kept,
// also on a zero.
bool convert_to_single(const DecimalParts& parts, float& result);

// Rounds a non-negative double X to single precision by the conversion's threshold table:
// ties to even in the normal range, nearest multiple of 2^-149 with ties away from zero below
// it, zero below 7.006492321624087e-46. Returns false when X is above the overflow threshold.
bool round_to_single(double x, float& result);

// Converts a real-form value to the nearest double (used for the integer item). Returns false
// when the value is too large for double precision; a value too small for it gives zero.
bool convert_to_double(const DecimalParts& parts, double& result);

// Truncates toward zero to a 64-bit two's-complement integer and keeps its low 32 bits.
// A magnitude of 2^63 or more, and NaN, give 0.
std::int32_t truncate_to_low_32_bits(double x);

}  // namespace textio::detail
