// Correctly rounded powers of ten in double precision: the one table that reading and writing
// numbers share.
#pragma once

namespace textio {

// 10^e for lowest_power_of_ten <= e <= highest_power_of_ten, indexed by e - lowest_power_of_ten.
// The compiler's decimal-to-binary conversion of these literals is correctly rounded; a unit
// test checks every entry against exact integer arithmetic.
inline constexpr int lowest_power_of_ten = -46;
inline constexpr int highest_power_of_ten = 55;
inline constexpr double powers_of_ten[] = {
    1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32,
    1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17,
    1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,
    1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,
    1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,
    1e44,  1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52,  1e53,  1e54,  1e55,
};
static_assert(sizeof powers_of_ten / sizeof powers_of_ten[0] == highest_power_of_ten - lowest_power_of_ten + 1);

// The two factors that carry the reader's powers below the table: 10^e for -66 <= e < -46 is
// 10^(66 + e) x 10^-66, and for -85 <= e < -66 it is 10^(85 + e) x 10^-85.
inline constexpr double ten_to_minus_66 = 1e-66;
inline constexpr double ten_to_minus_85 = 1e-85;

// The correctly rounded 10^e for the exponents of the table and for -66 and -85. Any other
// exponent is a caller's error.
constexpr double power_of_ten(int e) {
  if (e == -66) return ten_to_minus_66;
  if (e == -85) return ten_to_minus_85;
  return powers_of_ten[e - lowest_power_of_ten];
}

}  // namespace textio
