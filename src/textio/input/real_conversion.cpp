// Decimal real-form values to single precision by the reader's own eight-step conversion, and to double.
#include "textio/input/real_conversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>

#include "textio/format/powers_of_ten.h"

namespace textio::detail {
namespace {

// The step-7 thresholds. The overflow threshold is the largest double below the midpoint
// between the largest single-precision number and 2^128; the normal threshold is
// 2^-126 - 2^-151; the zero threshold is the double just above 2^-150, so 2^-150 itself is zero.
constexpr double overflow_threshold = 3.4028235677973362e+38;
constexpr double normal_threshold = 1.1754943157898259e-38;
constexpr double zero_threshold = 7.006492321624087e-46;
constexpr double largest_single = double(std::numeric_limits<float>::max());

// At most 27 significant digits take part in the single-precision conversion.
constexpr std::size_t max_used_digits = 27;
// Z is built from groups of nine digits, each exactly representable and below 10^9.
constexpr std::size_t group_digits = 9;
// An exponent of seven digits or more (after leading zeros) is beyond any single value.
constexpr std::size_t exponent_digit_limit = 7;
// Z x 10^e with m digits in Z lies in [10^(e+m-1), 10^(e+m)): from e + m above this on it is at
// least 10^39, beyond the largest single-precision value; below the other it is under
// 10^-46, below half the smallest subnormal, and so zero.
constexpr std::int64_t overflowing_magnitude = 39;
constexpr std::int64_t vanishing_magnitude = -45;

// The digits of a real-form value, integer and fraction part read as one sequence.
class DigitSequence {
 public:
  explicit DigitSequence(const DecimalParts& parts)
      : integer_(parts.integer_digits), fraction_(parts.fraction_digits) {}

  std::size_t size() const { return integer_.size() + fraction_.size(); }

  char operator[](std::size_t i) const { return i < integer_.size() ? integer_[i] : fraction_[i - integer_.size()]; }

  // Index of the first non-zero digit, or size() when every digit is zero.
  std::size_t first_non_zero() const {
    for (std::size_t i = 0; i < size(); ++i) {
      if ((*this)[i] != '0') return i;
    }
    return size();
  }

 private:
  std::string_view integer_;
  std::string_view fraction_;
};

std::string_view without_leading_zeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// What both conversions look at first: the digits, where their first non-zero one stands, and
// the exponent's digits without leading zeros.
struct DecimalStart {
  explicit DecimalStart(const DecimalParts& parts)
      : digits(parts), first(digits.first_non_zero()), exponent_digits(without_leading_zeros(parts.exponent_digits)) {}

  // No non-zero digit: the value is zero, signed as the text is.
  bool all_zero() const { return first == digits.size(); }

  DigitSequence digits;
  std::size_t first;
  std::string_view exponent_digits;
};

// Zero with the sign of the text: a text without a non-zero digit converts to it, and so does
// one too small for the result.
template <typename Number>
constexpr Number signed_zero_of(const DecimalParts& parts) {
  return parts.negative ? -Number(0) : Number(0);
}

// The value of a digit string that is known to be short enough for 64 bits.
std::int64_t short_digits_value(std::string_view digits) {
  std::int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

double conversion_power_of_ten(int e) {
  if (e >= lowest_power_of_ten) return power_of_ten(e);
  // Below the table the power is the product of two correctly rounded factors, itself rounded.
  if (e >= -66) return power_of_ten(66 + e) * ten_to_minus_66;
  return power_of_ten(85 + e) * ten_to_minus_85;
}

bool round_to_single(double x, float& result) {
  if (x > overflow_threshold) return false;
  if (x >= normal_threshold) {
    // Between the largest single and the threshold the nearest single is the largest one; the
    // cast itself would be undefined there.
    result = x > largest_single ? static_cast<float>(largest_single) : static_cast<float>(x);
    return true;
  }
  if (x >= zero_threshold) {
    // Scaling by a power of two is exact, and std::round breaks ties away from zero.
    const double units = std::round(x * 0x1p149);
    result = static_cast<float>(units * 0x1p-149);  // at most 2^23 units: exact in single
    return true;
  }
  result = 0.0f;
  return true;
}

bool convert_to_single(const DecimalParts& parts, float& result) {
  const DecimalStart decimal(parts);
  const DigitSequence& digits = decimal.digits;
  const std::size_t first = decimal.first;
  const std::string_view exponent_digits = decimal.exponent_digits;
  const float signed_zero = signed_zero_of<float>(parts);

  // Step 1: no non-zero digit in the number is zero, whatever the exponent says.
  if (decimal.all_zero()) {
    result = signed_zero;
    return true;
  }

  // Step 2: an exponent this long is far beyond the range in either direction.
  if (exponent_digits.size() >= exponent_digit_limit) {
    if (!parts.exponent_negative) return false;
    result = signed_zero;
    return true;
  }
  const std::int64_t written_exponent =
      parts.exponent_negative ? -short_digits_value(exponent_digits) : short_digits_value(exponent_digits);

  // Step 3: Z is made of the first 27 significant digits; later ones only shift the exponent.
  const std::size_t significant = digits.size() - first;
  const std::size_t used = std::min(significant, max_used_digits);
  const std::size_t ignored = significant - used;
  const auto m = static_cast<std::int64_t>(used);

  // Step 4: the value is Z x 10^e.
  const std::int64_t e =
      written_exponent - static_cast<std::int64_t>(parts.fraction_digits.size()) + static_cast<std::int64_t>(ignored);

  // Step 5: Z has m digits, so Z x 10^e lies in [10^(e+m-1), 10^(e+m)).
  if (e + m > overflowing_magnitude) return false;
  if (e + m < vanishing_magnitude) {
    result = signed_zero;
    return true;
  }

  // Step 6: Z from groups of up to nine digits, every operation rounded to double; then X.
  double z = 0.0;
  for (std::size_t start = first; start < first + used; start += group_digits) {
    const std::size_t length = std::min(group_digits, first + used - start);
    std::int64_t group = 0;
    for (std::size_t i = start; i < start + length; ++i) group = group * 10 + (digits[i] - '0');
    if (start == first) {
      z = double(group);
    } else {
      z = z * power_of_ten(static_cast<int>(length));
      z = z + double(group);
    }
  }
  // -72 <= e <= 38 here, since 1 <= m <= max_used_digits and the magnitude e + m lies within
  // [vanishing_magnitude, overflowing_magnitude].
  const double x = conversion_power_of_ten(static_cast<int>(e)) * z;

  // Step 7: the threshold table decides.
  float magnitude = 0.0f;
  if (!round_to_single(x, magnitude)) return false;

  // Step 8: the sign of the text comes last, so a negative text gives a negative zero too.
  result = parts.negative ? -magnitude : magnitude;
  return true;
}

bool convert_to_double(const DecimalParts& parts, double& result) {
  const DecimalStart decimal(parts);
  const double signed_zero = signed_zero_of<double>(parts);
  if (decimal.all_zero()) {
    result = signed_zero;
    return true;
  }
  const DigitSequence& digits = decimal.digits;
  const std::size_t first = decimal.first;
  const std::string_view exponent_digits = decimal.exponent_digits;

  // The exponent saturates far beyond any double, so huge written exponents cannot overflow.
  constexpr std::size_t saturated_length = 15;
  const std::int64_t exponent_magnitude = exponent_digits.size() > saturated_length
                                              ? std::int64_t{1'000'000'000'000'000}
                                              : short_digits_value(exponent_digits);
  const std::int64_t written_exponent = parts.exponent_negative ? -exponent_magnitude : exponent_magnitude;

  // The value is (significant digits as an integer) x 10^last, and lies below 10^order.
  const std::size_t significant = digits.size() - first;
  const std::int64_t last = written_exponent - static_cast<std::int64_t>(parts.fraction_digits.size());
  const std::int64_t order = static_cast<std::int64_t>(significant) + last;
  if (order > 309) return false;  // at least 10^309, above the largest double
  if (order < -330) {             // below 10^-330, less than half the smallest subnormal
    result = signed_zero;
    return true;
  }

  // 780 digits decide the rounding of any decimal to double (a midpoint between two doubles
  // has fewer than 770 significant digits); a non-zero tail beyond them becomes one sticky
  // digit, which keeps a value that lies just above a midpoint above it.
  constexpr std::size_t kept_limit = 780;
  std::array<char, kept_limit + 32> text{};
  std::size_t length = 0;
  const std::size_t kept = std::min(significant, kept_limit);
  for (std::size_t i = 0; i < kept; ++i) text[length++] = digits[first + i];
  std::int64_t text_exponent = last + static_cast<std::int64_t>(significant - kept);
  bool tail_non_zero = false;
  for (std::size_t i = first + kept; i < digits.size() && !tail_non_zero; ++i) tail_non_zero = digits[i] != '0';
  if (tail_non_zero) {
    text[length++] = '1';
    --text_exponent;
  }
  text[length++] = 'e';
  const auto [exponent_end, exponent_error] =
      std::to_chars(text.data() + length, text.data() + text.size(), text_exponent);
  if (exponent_error != std::errc{}) return false;  // cannot happen: the buffer has room

  double magnitude = 0.0;
  const auto [end, error] = std::from_chars(text.data(), exponent_end, magnitude, std::chars_format::scientific);
  if (error == std::errc::result_out_of_range) {
    if (order > 0) return false;
    magnitude = 0.0;
  } else if (error != std::errc{} || end != exponent_end) {
    return false;  // cannot happen: the text is digits and an exponent
  }
  if (std::isinf(magnitude)) return false;
  result = parts.negative ? -magnitude : magnitude;
  return true;
}

std::int32_t truncate_to_low_32_bits(double x) {
  // The comparison is false for NaN as well; either way the cast below would be undefined.
  if (!(std::fabs(x) < 0x1p63)) return 0;
  const auto whole = static_cast<std::int64_t>(x);
  // Unsigned conversions wrap, which keeps exactly the low 32 bits of the two's complement.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

}  // namespace textio::detail
