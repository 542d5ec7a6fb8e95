// The conversion's powers below the table and its final rounding, checked against bit patterns.
#include "textio/input/real_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "textio/format/powers_of_ten.h"

namespace textio::detail {
namespace {

// Pins three steps of the number conversion with fixed expectations. Powers of ten below the table
// need only come close, while those at -46 and 38 must equal the table's exactly. Rounding a
// double to single is compared bit by bit at its thresholds, and truncation to 32 bits by value.
// The tests share no state and can run in any order.
TEST(RealConversionPowersOfTen, BelowTheTableTheProductsAreUsed) {
  // Between -72 and -47 the power is not the correctly rounded 10^e itself in general, but it
  // stays within a couple of units in the last place of it.
  for (int e = -72; e <= -47; ++e) {
    SCOPED_TRACE(testing::Message() << "10^" << e);
    const double product = conversion_power_of_ten(e);
    const auto reference = static_cast<double>(std::pow(10.0L, e));
    // The tolerance scales with the power, because a fixed one would swamp values as small as
    // 1e-72.
    EXPECT_NEAR(product, reference, reference * 1e-15);
  }
  EXPECT_EQ(conversion_power_of_ten(-46), power_of_ten(-46));
  EXPECT_EQ(conversion_power_of_ten(38), power_of_ten(38));
}

// When overflows is true, bits is never compared, so its 0 is only filler.
struct RoundCase {
  double x;
  bool overflows;
  std::uint32_t bits;
  const char* why;
};

// Below 2^-126 the expected bits count units of 2^-149: 0x1.4p-148 is 2.5 units and gives 3.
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
    // No row expects the bits of 7.0f, so a successful call that leaves result unwritten fails.
    float result = 7.0f;
    const bool ok = round_to_single(c.x, result);
    EXPECT_EQ(ok, !c.overflows);
    if (ok) {
      // Bits are compared because float equality would accept -0.0 for 0.0.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(result), c.bits);
    }
  }
}

struct TruncateCase {
  double x;
  std::int32_t expected;
};

// The fraction is dropped first, then the value wraps modulo 2^32: 3e9 - 4294967296 = -1294967296.
// From a magnitude of 2^63 on the result is 0, even for 1e20, whose own low bits are not all zero.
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
      {-0x1p63, 0},  // fits in 64 bits, yet its magnitude is 2^63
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
