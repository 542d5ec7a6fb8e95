// The conversion's constant tables and final rounding, checked against exact arithmetic and bit patterns.
#include "textio/real_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace textio::detail {
namespace {

// A natural number of any size in 32-bit limbs, least significant first: just enough to compare
// products of powers of two and ten exactly.
class Natural {
 public:
  explicit Natural(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  Natural& multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
  }

  Natural& multiply_by_power_of_ten(int count) {
    for (int i = 0; i < count; ++i) multiply(10);
    return *this;
  }

  Natural& shift_left(int bits) {
    for (int i = 0; i < bits; ++i) multiply(2);
    return *this;
  }

  friend int compare(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::vector<std::uint32_t> limbs_;  // no leading zero limbs
};

// True when `d` is the double nearest to 10^e, ties to even, decided in integer arithmetic:
// with d = M x 2^s, 10^e must lie within half a spacing of d on either side.
bool is_nearest_double_to_power_of_ten(double d, int e) {
  if (!(d > 0.0) || !std::isfinite(d)) return false;
  int binary_exponent = 0;
  const double fraction = std::frexp(d, &binary_exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int s = binary_exponent - 53;
  // Scaled by 4: the gap below a power of two is half the gap above it.
  const std::uint64_t lower_offset = significand == (std::uint64_t{1} << 52) ? 1 : 2;
  Natural low(4 * significand - lower_offset);
  Natural high(4 * significand + 2);
  Natural value(4);
  if (e >= 0) {
    value.multiply_by_power_of_ten(e);
  } else {
    low.multiply_by_power_of_ten(-e);
    high.multiply_by_power_of_ten(-e);
  }
  if (s >= 0) {
    low.shift_left(s);
    high.shift_left(s);
  } else {
    value.shift_left(-s);
  }
  const int against_low = compare(low, value);
  const int against_high = compare(value, high);
  if (against_low > 0 || against_high > 0) return false;
  if (against_low == 0 || against_high == 0) return significand % 2 == 0;
  return true;
}

TEST(RealConversionPowersOfTen, EveryEntryIsTheNearestDouble) {
  std::vector<int> exponents = {-85, -66};
  for (int e = -46; e <= 38; ++e) exponents.push_back(e);
  for (const int e : exponents) {
    SCOPED_TRACE(testing::Message() << "10^" << e);
    const double d = power_of_ten(e);
    EXPECT_TRUE(is_nearest_double_to_power_of_ten(d, e));
    // The check is not vacuous: the neighbouring doubles fail it.
    EXPECT_FALSE(is_nearest_double_to_power_of_ten(std::nextafter(d, 0.0), e));
    EXPECT_FALSE(is_nearest_double_to_power_of_ten(std::nextafter(d, 1e300), e));
  }
}

TEST(RealConversionPowersOfTen, HalfwayCaseTiesToEven) {
  // 10^23 lies exactly halfway between two doubles; the even significand is the lower one.
  EXPECT_EQ(power_of_ten(23), 0x1.52d02c7e14af6p+76);
}

TEST(RealConversionPowersOfTen, BelowTheTableTheProductsAreUsed) {
  // Between -72 and -47 the power is not the correctly rounded 10^e itself in general, but it
  // stays within a couple of units in the last place of it.
  for (int e = -72; e <= -47; ++e) {
    SCOPED_TRACE(testing::Message() << "10^" << e);
    const double product = conversion_power_of_ten(e);
    const double reference = std::pow(10.0L, e);
    EXPECT_NEAR(product, reference, reference * 1e-15);
  }
  EXPECT_EQ(conversion_power_of_ten(-46), power_of_ten(-46));
  EXPECT_EQ(conversion_power_of_ten(38), power_of_ten(38));
}

struct RoundCase {
  double x;
  bool overflows;
  std::uint32_t bits;
  const char* why;
};

TEST(RealConversionRounding, ThresholdTable) {
  const RoundCase cases[] = {
      {0.0, false, 0x00000000, "zero"},
      {0x1p-150, false, 0x00000000, "2^-150 lies below the zero threshold"},
      {7.006492321624087e-46, false, 0x00000001, "the zero threshold itself: the smallest subnormal"},
      {0x1.8p-149, false, 0x00000002, "1.5 units: a tie, away from zero"},
      {0x1.4p-148, false, 0x00000003, "2.5 units: away from zero, where ties to even would give 2"},
      {0x1.1p-148, false, 0x00000002, "2.125 units"},
      {(0x1p24 - 3) * 0x1p-150, false, 0x007fffff, "2^23 - 1.5 units: away from zero"},
      {(0x1p25 - 2) * 0x1p-151, false, 0x00800000, "just below the normal threshold rounds up to 2^-126"},
      {1.1754943157898259e-38, false, 0x00800000, "the normal threshold: rounded as a normal number"},
      {0x1p-126, false, 0x00800000, "smallest normal"},
      {1.0 + 0x1p-24, false, 0x3f800000, "normal tie: to even (down)"},
      {1.0 + 0x1.8p-23, false, 0x3f800002, "normal tie: to even (up)"},
      {0.1, false, 0x3dcccccd, "0.1"},
      {3.4028234663852886e+38, false, 0x7f7fffff, "largest single"},
      {3.4028235677973362e+38, false, 0x7f7fffff, "the overflow threshold: still the largest single"},
      {0x1.ffffffp+127, true, 0, "the midpoint to 2^128 overflows"},
      {1e300, true, 0, "far above"},
      {std::numeric_limits<double>::infinity(), true, 0, "infinity"},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.why);
    float result = 7.0f;
    const bool ok = round_to_single(c.x, result);
    EXPECT_EQ(ok, !c.overflows);
    if (ok) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(result), c.bits);
    }
  }
}

struct TruncateCase {
  double x;
  std::int32_t expected;
};

TEST(RealConversionTruncation, LowThirtyTwoBitsOfTheTruncatedValue) {
  const TruncateCase cases[] = {
      {0.0, 0},
      {-0.9, 0},
      {99.9, 99},
      {-2.5, -2},
      {3e9, -1294967296},
      {-3e9, 1294967296},
      {0x1p31, -2147483647 - 1},
      {0x1p32 + 1, 1},
      {-(0x1p32 + 1), -1},
      {0x1p63 - 1024, -1024},  // the largest double below 2^63
      {0x1p63, 0},
      {-0x1p63, 0},            // fits in 64 bits, yet its magnitude is 2^63
      {1e20, 0},
      {std::numeric_limits<double>::infinity(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const TruncateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x);
    EXPECT_EQ(truncate_to_low_32_bits(c.x), c.expected);
  }
}

}  // namespace
}  // namespace textio::detail
