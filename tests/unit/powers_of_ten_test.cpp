// The one table of powers of ten, checked entry by entry against exact integer arithmetic.
#include "textio/format/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace textio {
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

TEST(PowersOfTen, EveryEntryIsTheNearestDouble) {
  std::vector<int> exponents = {-85, -66};
  for (int e = lowest_power_of_ten; e <= highest_power_of_ten; ++e) exponents.push_back(e);
  for (const int e : exponents) {
    SCOPED_TRACE(testing::Message() << "10^" << e);
    const double d = power_of_ten(e);
    EXPECT_TRUE(is_nearest_double_to_power_of_ten(d, e));
    // The check is not vacuous: the neighbouring doubles fail it.
    EXPECT_FALSE(is_nearest_double_to_power_of_ten(std::nextafter(d, 0.0), e));
    EXPECT_FALSE(is_nearest_double_to_power_of_ten(std::nextafter(d, 1e300), e));
  }
}

TEST(PowersOfTen, HalfwayCaseTiesToEven) {
  // 10^23 lies exactly halfway between two doubles; the even significand is the lower one.
  EXPECT_EQ(power_of_ten(23), 0x1.52d02c7e14af6p+76);
}

}  // namespace
}  // namespace textio
