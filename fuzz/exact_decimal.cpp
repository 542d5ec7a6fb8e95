// Exact checks that decimal digits are a binary floating-point value correctly rounded, in
// integer arithmetic that shares nothing with the renderers under test.
#include "exact_decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {
namespace {

// A non-negative integer of any size, in base 2^32, least significant word first.
class Natural {
 public:
  explicit Natural(std::uint64_t value = 0) {
    for (; value != 0; value >>= 32) words_.push_back(static_cast<std::uint32_t>(value));
  }

  static Natural from_digits(std::string_view digits) {
    Natural n;
    for (const char c : digits) {
      n.multiply(10);
      n.add(static_cast<std::uint32_t>(c - '0'));
    }
    return n;
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& word : words_) {
      const std::uint64_t product = std::uint64_t{word} * factor + carry;
      word = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) words_.push_back(static_cast<std::uint32_t>(carry));
    trim();
  }

  void multiply_by_power_of_ten(int exponent) {
    for (; exponent >= 9; exponent -= 9) multiply(1'000'000'000);
    for (; exponent > 0; --exponent) multiply(10);
  }

  void shift_left(int bits) {
    if (bits <= 0 || words_.empty()) return;
    words_.insert(words_.begin(), static_cast<std::size_t>(bits / 32), 0u);
    const int rest = bits % 32;
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& word : words_) {
      const std::uint32_t next = word >> (32 - rest);
      word = (word << rest) | carry;
      carry = next;
    }
    if (carry != 0) words_.push_back(carry);
  }

  void add(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; carry != 0; ++i) {
      if (i == words_.size()) words_.push_back(0);
      const std::uint64_t sum = std::uint64_t{words_[i]} + carry;
      words_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
  }

  // Requires a value of at least 1.
  void subtract_one() {
    for (std::uint32_t& word : words_) {
      if (word-- != 0) break;
    }
    trim();
  }

  bool is_zero() const { return words_.empty(); }

  friend int compare(const Natural& a, const Natural& b) {
    if (a.words_.size() != b.words_.size()) return a.words_.size() < b.words_.size() ? -1 : 1;
    for (std::size_t i = a.words_.size(); i-- > 0;) {
      if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void trim() {
    while (!words_.empty() && words_.back() == 0) words_.pop_back();
  }

  std::vector<std::uint32_t> words_;
};

// |value| as mantissa x 2^binary_exponent, exactly.
struct BinaryValue {
  std::uint64_t mantissa;
  int binary_exponent;
};

BinaryValue decompose(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value) & 0x7fff'ffff'ffff'ffffu;
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// The sign of (2^doubling x |value|) - (n x 10^decimal_exponent).
int compare_with(const BinaryValue& v, int doubling, Natural n, int decimal_exponent) {
  Natural left(v.mantissa);
  const int binary_exponent = v.binary_exponent + doubling;
  left.shift_left(std::max(binary_exponent, 0));
  left.multiply_by_power_of_ten(std::max(-decimal_exponent, 0));
  n.multiply_by_power_of_ten(std::max(decimal_exponent, 0));
  n.shift_left(std::max(-binary_exponent, 0));
  return compare(left, n);
}

// True when n x 10^q is |value| rounded to the nearest multiple of 10^q, ties to even:
// (2n - 1) 10^q <= 2|value| <= (2n + 1) 10^q, and an equality only for an even n.
bool is_nearest_multiple(const BinaryValue& v, const Natural& n, bool n_is_even, int q) {
  Natural twice = n;
  twice.multiply(2);
  Natural above = twice;
  above.add(1);
  const int against_above = compare_with(v, 1, above, q);
  if (against_above > 0 || (against_above == 0 && !n_is_even)) return false;
  if (n.is_zero()) return true;
  Natural below = twice;
  below.subtract_one();
  const int against_below = compare_with(v, 1, below, q);
  return against_below > 0 || (against_below == 0 && n_is_even);
}

bool even_last_digit(std::string_view digits) { return !digits.empty() && (digits.back() - '0') % 2 == 0; }

}  // namespace

int decimal_exponent(double value) {
  const BinaryValue v = decompose(value);
  int e = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  while (compare_with(v, 0, Natural(1), e) < 0) --e;
  while (compare_with(v, 0, Natural(1), e + 1) >= 0) ++e;
  return e;
}

bool is_rounded_to_significant_digits(double value, std::string_view digits, int exponent) {
  if (digits.empty() || digits.front() < '1' || digits.front() > '9') return false;
  const int n = static_cast<int>(digits.size());
  const int e = decimal_exponent(value);
  const BinaryValue v = decompose(value);
  if (exponent == e) return is_nearest_multiple(v, Natural::from_digits(digits), even_last_digit(digits), e - n + 1);
  // A carry: the digits are 1 and zeros for the rounding that reached 10^n units.
  if (exponent == e + 1 && digits == "1" + std::string(digits.size() - 1, '0')) {
    Natural carried(1);
    carried.multiply_by_power_of_ten(n);
    return is_nearest_multiple(v, carried, true, e - n + 1);
  }
  return false;
}

bool is_rounded_to_decimals(double value, std::string_view digits, int decimals) {
  return is_nearest_multiple(decompose(value), Natural::from_digits(digits), even_last_digit(digits), -decimals);
}

}  // namespace fuzz
