// Tests of the integer field, the free-form number field and the exponent field renderings.
#include "textio/format/number_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "decimal_digits.h"
#include "disc_fixture.h"
#include "generator/disc_grid.h"
#include "generator/point_table.h"
#include "textio/format/record_format.h"

namespace {

using test_support::digits_shown;
using test_support::read_back;
using test_support::some_decimal_of_digits_reads_back;
using textio::render_exponent_field;
using textio::render_exponent_field_into;
using textio::render_free_form_number;
using textio::render_integer_field;

float float_from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
double double_from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The hot path's field for a point record with `significant_digits` digits.
std::string fast_field(float value, int significant_digits = 5) {
  const textio::PointRecordShape shape{significant_digits};
  std::string field(static_cast<std::size_t>(shape.field_width()), '\0');
  render_exponent_field_into(field.data(), value, shape);
  return field;
}

// The exact rendering of the same field, through render_exponent_field.
std::string exact_field(float value, int significant_digits = 5) {
  const textio::PointRecordShape shape{significant_digits};
  return render_exponent_field(value, shape.field_width(), shape.digits_after_point());
}

// Checks the point-record field of `value` at `significant_digits` against the rule of its
// shape: where the shape writes the shortest form and a decimal of its digits reads back as the
// value, the field has the layout of `exact`, reads back as the value, and no decimal of fewer
// digits than it shows would; everywhere else the field is `exact`, the value rounded.
void expect_point_field(float value, int significant_digits, const std::string& exact) {
  const std::string field = fast_field(value, significant_digits);
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool shortest = textio::PointRecordShape{significant_digits}.writes_shortest_form() && std::isfinite(value) &&
                        value != 0.0f && some_decimal_of_digits_reads_back(value, significant_digits);
  if (!shortest) {
    ASSERT_EQ(field, exact) << "bits " << std::hex << bits << " at " << std::dec << significant_digits;
    return;
  }
  ASSERT_EQ(field.size(), exact.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool digit_place = std::isdigit(static_cast<unsigned char>(exact[i])) != 0;
    ASSERT_TRUE(digit_place ? std::isdigit(static_cast<unsigned char>(field[i])) != 0 : field[i] == exact[i])
        << field << " beside " << exact;
  }
  const std::optional<float> back = read_back(field.substr(field.find_first_not_of(' ')));
  ASSERT_TRUE(back.has_value()) << field;
  ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), bits) << field << " reads back otherwise";
  const int shown = digits_shown(field);
  if (shown > 1) {
    ASSERT_FALSE(some_decimal_of_digits_reads_back(value, shown - 1)) << field << " has more digits than needed";
  }
}

// ---------------------------------------------------------------------------------------------
// Integer field

struct IntegerRow {
  std::int64_t value;
  const char* width_5;
  const char* width_6;
};

TEST(IntegerField, RowAndCountReportWidths) {
  const IntegerRow rows[] = {
      {2, "    2", "     2"},           {0, "    0", "     0"},
      {-12, "  -12", "   -12"},         {99999, "99999", " 99999"},
      {-9999, "-9999", " -9999"},   // the minus sign takes the last free column
      {-99999, "*****", "-99999"},  // the minus sign alone makes it too wide for 5
      {100000, "*****", "100000"},      {1000000, "*****", "******"},
      {-2147483648, "*****", "******"},  // the row count of a disc diameter of 0
      {11, "   11", "    11"},          {97, "   97", "    97"},
  };
  for (const IntegerRow& row : rows) {
    EXPECT_EQ(render_integer_field(row.value, 5), row.width_5) << row.value;
    EXPECT_EQ(render_integer_field(row.value, 6), row.width_6) << row.value;
  }
}

struct IntegerWidthRow {
  std::int64_t value;
  int width;
  const char* expected;
};

TEST(IntegerField, ExtremeValuesAndWidths) {
  const IntegerWidthRow rows[] = {
      // The most negative value has no positive counterpart in 64 bits.
      {std::numeric_limits<std::int64_t>::min(), 20, "-9223372036854775808"},
      {std::numeric_limits<std::int64_t>::min(), 19, "*******************"},
      {std::numeric_limits<std::int64_t>::max(), 19, "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::max(), 22, "   9223372036854775807"},
      {0, 1, "0"},
      {7, 1, "7"},
      {-1, 1, "*"},
      {10, 1, "*"},
      {5, 0, ""},
      {5, -3, ""},
  };
  for (const IntegerWidthRow& row : rows) {
    EXPECT_EQ(render_integer_field(row.value, row.width), row.expected) << row.value << " width " << row.width;
  }
}

// ---------------------------------------------------------------------------------------------
// Free-form number field (24 characters)

struct FreeFormRow {
  double value;
  const char* expected;
};

void expect_free_form(const FreeFormRow* first, const FreeFormRow* last) {
  for (const FreeFormRow* row = first; row != last; ++row) {
    ASSERT_EQ(std::string(row->expected).size(), 24u) << "table row " << row->expected;
    EXPECT_EQ(render_free_form_number(row->value), row->expected)
        << "bits " << std::hex << std::bit_cast<std::uint64_t>(row->value);
  }
}

TEST(FreeFormNumber, SpacingLineExamples) {
  const FreeFormRow rows[] = {
      {8.862269056440426e-4, "  8.862269056440426E-004"},
      {0.886226925452758, "  0.886226925452758     "},
      {0.1234, "  0.123400000000000     "},
      {-0.5, " -0.500000000000000     "},
      {1.0, "   1.00000000000000     "},
      {1234567.0, "   1234567.00000000     "},
      {123456789012345.0, "   123456789012345.     "},  // K = 15: the text ends in the point
      {0.05, "  5.000000000000000E-002"},               // below 0.1: exponent form
      {1.0e20, "  1.000000000000000E+020"},
      {-1.0e-300, " -1.000000000000000E-300"},
  };
  expect_free_form(std::begin(rows), std::end(rows));
}

TEST(FreeFormNumber, FormBoundaries) {
  const FreeFormRow rows[] = {
      {0.1, "  0.100000000000000     "},  // stored 0.1000000000000000055…
      {0.0625, "  6.250000000000000E-002"},
      {0.099609375, "  9.960937500000000E-002"},  // 51/512, exact, r below 0.1
      {0.75, "  0.750000000000000     "},
      {-0.123456789012345, " -0.123456789012345     "},  // the widest fixed text, 18
      {99999999999999.0, "   99999999999999.0     "},    // K = 14
      {1.0e15, "  1.000000000000000E+015"},
  };
  expect_free_form(std::begin(rows), std::end(rows));
}

TEST(FreeFormNumber, CarriesDecideTheForm) {
  const FreeFormRow rows[] = {
      // One ulp below 0.1 (0.09999999999999999167…): r reaches 0.1, so the fixed form.
      {double_from_bits(0x3FB9999999999999), "  0.100000000000000     "},
      // 1e14 - 2^-6, the double below 1e14: r carries to 1e14, K becomes 15.
      {99999999999999.984375, "   100000000000000.     "},
      // 1e15 - 0.125: r reaches 1e15, so the exponent form, whose 16 digits do not carry.
      {999999999999999.875, "  9.999999999999999E+014"},
      // 10 - 2^-49 (9.99999999999999822…): the carry makes K = 2 and leaves 13 decimals.
      {10.0 - std::ldexp(1.0, -49), "   10.0000000000000     "},
  };
  expect_free_form(std::begin(rows), std::end(rows));
}

TEST(FreeFormNumber, TiesRoundToEven) {
  // Every value here is exact in binary and lies halfway between two digit strings.
  const FreeFormRow rows[] = {
      {123456789012345.5, "   123456789012346.     "},
      {123456789012344.5, "   123456789012344.     "},
      {12345678901234.25, "   12345678901234.2     "},
      {12345678901234.75, "   12345678901234.8     "},
      // Halfway to 1e15 at 15 digits: the odd string rounds up, into the exponent form.
      {999999999999999.5, "  9.999999999999995E+014"},
      {999999999999998.5, "   999999999999998.     "},
      // Halfway at 16 digits in the exponent form.
      {1000000000000000.5, "  1.000000000000000E+015"},
      {1000000000000001.5, "  1.000000000000002E+015"},
  };
  expect_free_form(std::begin(rows), std::end(rows));
}

TEST(FreeFormNumber, ExtremesZeroInfinityNaN) {
  const FreeFormRow rows[] = {
      {double_from_bits(0x7FEFFFFFFFFFFFFF), "  1.797693134862316E+308"},  // largest
      {double_from_bits(0x0010000000000000), "  2.225073858507201E-308"},  // smallest normal
      {double_from_bits(0x0000000000000001), "  4.940656458412465E-324"},  // smallest subnormal
      {double_from_bits(0x8000000000000001), " -4.940656458412465E-324"},
      {0.0, "  0.000000000000000E+000"},
      {-0.0, "  0.000000000000000E+000"},  // no minus sign on zero
      {std::numeric_limits<double>::infinity(), " Infinity               "},
      {-std::numeric_limits<double>::infinity(), " -Infinity              "},
      {std::numeric_limits<double>::quiet_NaN(), " NaN                    "},
      {double_from_bits(0xFFF8000000000000), " NaN                    "},  // negative quiet NaN
      {double_from_bits(0x7FF0000000000001), " NaN                    "},  // signalling NaN
  };
  expect_free_form(std::begin(rows), std::end(rows));
}

// ---------------------------------------------------------------------------------------------
// Exponent field 12.4, general and hot-path renderings

struct ExponentRow {
  float value;
  const char* expected;
};

// Checks both renderings of the field of the injection files against one table.
void expect_point_fields(const ExponentRow* first, const ExponentRow* last) {
  for (const ExponentRow* row = first; row != last; ++row) {
    ASSERT_EQ(std::string(row->expected).size(), 12u) << "table row " << row->expected;
    const auto bits = std::bit_cast<std::uint32_t>(row->value);
    EXPECT_EQ(render_exponent_field(row->value, 12, 4), row->expected) << "bits " << std::hex << bits;
    EXPECT_EQ(fast_field(row->value), row->expected) << "hot path, bits " << std::hex << bits;
  }
}

TEST(ExponentField, InjectionFileExamples) {
  const ExponentRow rows[] = {
      {1.0f, "  1.0000E+00"},       {-1.0f, " -1.0000E+00"},
      {-0.0254f, " -2.5400E-02"},                               // stored -0.025399999693…
      {300.0f, "  3.0000E+02"},     {1.0e-6f, "  1.0000E-06"},  // stored 9.99999997475…e-7: rounds up across the power
      {12345.678f, "  1.2346E+04"},                             // stored 12345.677734375
      {9.778443f, "  9.7784E+00"},  {-0.22155674f, " -2.2156E-01"},
      {0.1f, "  1.0000E-01"},       {1.0e10f, "  1.0000E+10"},  // exact: 9765625 * 2^10
  };
  expect_point_fields(std::begin(rows), std::end(rows));
}

TEST(ExponentField, TiesRoundToEven) {
  const ExponentRow rows[] = {
      {1.03125f, "  1.0312E+00"},  {1.09375f, "  1.0938E+00"},    {12344.5f, "  1.2344E+04"},
      {12345.5f, "  1.2346E+04"},  {0.00390625f, "  3.9062E-03"},  // 2^-8, the only tie below 1e-2
      {99998.5f, "  9.9998E+04"},  {99999.5f, "  1.0000E+05"},     // the tie rounds up and carries into a new digit
      {-99999.5f, " -1.0000E+05"},
  };
  expect_point_fields(std::begin(rows), std::end(rows));
}

TEST(ExponentField, CarriesAndPowersOfTen) {
  const ExponentRow rows[] = {
      {9.99997f, "  1.0000E+01"},
      {-9.99997f, " -1.0000E+01"},
      {100000.0f, "  1.0000E+05"},
      {99999.0f, "  9.9999E+04"},
      {float_from_bits(0x3F7FFFFF), "  1.0000E+00"},  // 1 - 2^-24
      {float_from_bits(0x3F800001), "  1.0000E+00"},  // 1 + 2^-23
  };
  expect_point_fields(std::begin(rows), std::end(rows));
}

TEST(ExponentField, ExtremesZeroInfinityNaN) {
  const ExponentRow rows[] = {
      {float_from_bits(0x7F7FFFFF), "  3.4028E+38"},  // largest
      {float_from_bits(0xFF7FFFFF), " -3.4028E+38"},
      {float_from_bits(0x00800000), "  1.1755E-38"},  // smallest normal
      {float_from_bits(0x007FFFFF), "  1.1755E-38"},  // largest subnormal
      {float_from_bits(0x000116C2), "  9.9999E-41"},  // 1e-40f, stored 71362 * 2^-149
      {float_from_bits(0x00000001), "  1.4013E-45"},  // smallest subnormal
      {float_from_bits(0x80000001), " -1.4013E-45"},
      {0.0f, "  0.0000E+00"},
      {-0.0f, "  0.0000E+00"},
      {std::numeric_limits<float>::infinity(), " Infinity   "},
      {-std::numeric_limits<float>::infinity(), " -Infinity  "},
      {float_from_bits(0x7FC00000), " NaN        "},  // quiet
      {float_from_bits(0xFFC00000), " NaN        "},  // negative quiet
      {float_from_bits(0x7F800001), " NaN        "},  // signalling
      {float_from_bits(0x7FFFFFFF), " NaN        "},  // every payload bit set
  };
  expect_point_fields(std::begin(rows), std::end(rows));
}

struct GeneralRow {
  float value;
  int width;
  int digits;
  const char* expected;
};

TEST(ExponentField, OtherWidthsAndDigits) {
  const float infinity = std::numeric_limits<float>::infinity();
  const GeneralRow rows[] = {
      {1.0f, 10, 3, " 1.000E+00"},
      {1.0f, 8, 0, "  1.E+00"},
      {1.5f, 6, 0, "2.E+00"},  // tie at one digit: 2 is even
      {2.5f, 6, 0, "2.E+00"},
      {-1.0f, 11, 4, "-1.0000E+00"},  // exactly filled
      {12345.678f, 12, 6, "1.234568E+04"},
      {float_from_bits(0x7F7FFFFF), 14, 6, "  3.402823E+38"},
      // 21 digits of 0.100000001490116119384765625: beyond what a float determines.
      {0.1f, 30, 20, "    1.00000001490116119385E-01"},
      // The general field keeps the exact digits at any width, a point record's widths too.
      {0.49822658f, 16, 8, "  4.98226583E-01"},
      {1e-5f, 16, 8, "  9.99999975E-06"},
      {float_from_bits(0x00000001), 16, 8, "  1.40129846E-45"},
      {float_from_bits(0x7F7FFFFF), 16, 8, "  3.40282347E+38"},
      {0.0f, 6, 0, "0.E+00"},
      {-0.0f, 12, 6, "0.000000E+00"},
      // Too wide: asterisks fill the field.
      {1.0f, 9, 4, "*********"},
      {-1.0f, 10, 4, "**********"},
      {0.0f, 9, 4, "*********"},
      {1.0f, 12, -1, "************"},
      {std::numeric_limits<float>::quiet_NaN(), 4, 4, " NaN"},
      {std::numeric_limits<float>::quiet_NaN(), 3, 4, "***"},
      {infinity, 9, 4, " Infinity"},
      {infinity, 8, 4, "********"},
      {-infinity, 10, 4, " -Infinity"},
      {1.0f, 0, 4, ""},
  };
  for (const GeneralRow& row : rows) {
    EXPECT_EQ(render_exponent_field(row.value, row.width, row.digits), row.expected)
        << row.value << " as " << row.width << "." << row.digits;
  }
}

// The hot path works in double arithmetic and must agree with the exact rendering byte for
// byte. These tests aim at the values where an approximate scaling could go wrong.

// "  d.ddddE+ee" for the 5 digits `digits` and exponent `exponent`, built independently of
// the code under test.
std::string point_field_text(int digits, int exponent) {
  std::string text = "  d.ddddE+ee";
  text[2] = static_cast<char>('0' + digits / 10000);
  for (int i = 0, scale = 1000; i < 4; ++i, scale /= 10) text[4 + i] = static_cast<char>('0' + digits / scale % 10);
  text[9] = exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  text[10] = static_cast<char>('0' + magnitude / 10);
  text[11] = static_cast<char>('0' + magnitude % 10);
  return text;
}

TEST(ExponentField, EveryExactTieRoundsToEven) {
  // A tie is d.dddd5 * 10^e exactly: (2n + 1) * 10^(e-4) / 2 for n in 10000..99999. It is a
  // float only when its odd part fits in 24 bits, which leaves e in -3..8.
  int ties = 0;
  for (int e = -3; e <= 8; ++e) {
    for (std::int64_t n = 10000; n <= 99999; ++n) {
      std::int64_t odd = 2 * n + 1;
      int binary_exponent = e - 5;  // value = odd * 5^(e-4) * 2^(e-5)
      if (e >= 4) {
        for (int i = 0; i < e - 4; ++i) odd *= 5;
      } else {
        std::int64_t divisor = 1;
        for (int i = 0; i < 4 - e; ++i) divisor *= 5;
        if (odd % divisor != 0) continue;
        odd /= divisor;
      }
      if (odd >= (std::int64_t{1} << 24)) continue;
      const float value = std::ldexp(static_cast<float>(odd), binary_exponent);
      const int rounded = static_cast<int>(n % 2 == 0 ? n : n + 1);
      const std::string expected = rounded == 100000 ? point_field_text(10000, e + 1) : point_field_text(rounded, e);
      ASSERT_EQ(render_exponent_field(value, 12, 4), expected) << n << "5e" << e - 5;
      ASSERT_EQ(fast_field(value), expected) << n << "5e" << e - 5;
      ++ties;
    }
  }
  EXPECT_GT(ties, 0);
}

// Ties at every number of digits a run may write: D * 10^-j where D has S + 1 digits and ends
// in 5. It is a float when D / 5^j, the odd k of k * 2^-j, fits in 24 bits. Expected from
// integer arithmetic alone: D / 10 rounded half to even, where the field is the exact value
// rounded.
TEST(ExponentField, TiesRoundToEvenAtEveryNumberOfDigits) {
  for (int significant = textio::fewest_significant_digits; significant <= textio::most_significant_digits;
       ++significant) {
    std::int64_t lowest = 1;
    for (int i = 0; i < significant; ++i) lowest *= 10;  // 10^S: D has S + 1 digits
    int ties = 0;
    for (int j = 1; j <= 24; ++j) {
      std::int64_t five_to_j = 1;
      for (int i = 0; i < j; ++i) five_to_j *= 5;
      if (five_to_j > 10 * lowest) break;
      // k odd, k * 5^j in [10^S, 10^(S+1)); a fixed stride keeps the number of cases small.
      const std::int64_t first = (lowest + five_to_j - 1) / five_to_j | 1;
      for (std::int64_t k = first; k * five_to_j < 10 * lowest && k < (std::int64_t{1} << 24);
           k += std::int64_t{2} * 97) {
        const std::int64_t tie = k * five_to_j;  // ends in 5: k is odd
        std::int64_t kept = tie / 10;
        if (kept % 2 != 0) ++kept;
        int exponent = significant - j;
        if (kept == lowest) kept /= 10, ++exponent;
        const std::string digits = std::to_string(kept);
        std::string expected = "  " + digits.substr(0, 1) + "." + digits.substr(1) + (exponent < 0 ? "E-" : "E+");
        expected += static_cast<char>('0' + std::abs(exponent) / 10);
        expected += static_cast<char>('0' + std::abs(exponent) % 10);
        const float value = std::ldexp(static_cast<float>(k), -j);
        // From 8 digits on, the tie rule holds where no decimal of the shape's digits reads back.
        expect_point_field(value, significant, expected);
        ASSERT_EQ(exact_field(value, significant), expected) << tie << "e-" << j << " at " << significant;
        ++ties;
      }
    }
    EXPECT_GT(ties, 10) << significant;
  }
}

TEST(ExponentField, HotPathAgreesNearEveryRoundingBoundary) {
  // For every decimal exponent and every number of digits: the floats next to 10^e, to
  // 9.99…95 * 10^e and to 1.00…05 * 10^e, where the exponent and the carry are decided.
  const float infinity = std::numeric_limits<float>::infinity();
  for (int significant = textio::fewest_significant_digits; significant <= textio::most_significant_digits;
       ++significant) {
    const std::string nines = "9." + std::string(static_cast<std::size_t>(significant - 1), '9') + "5";
    const std::string ones = "1." + std::string(static_cast<std::size_t>(significant - 1), '0') + "5";
    for (int e = -45; e <= 38; ++e) {
      for (const std::string& mantissa : {std::string("1"), nines, ones}) {
        const std::string text = mantissa + "e" + std::to_string(e);
        float value = 0.0f;
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{}) continue;
        for (int step = 0; step < 3; ++step) value = std::nextafter(value, 0.0f);
        for (int step = 0; step < 7; ++step, value = std::nextafter(value, infinity)) {
          expect_point_field(value, significant, exact_field(value, significant));
        }
      }
    }
  }
}

TEST(ExponentField, HotPathAgreesOnRandomBitPatterns) {
  std::mt19937 generator(20240531);  // fixed seed: the same patterns on every run
  for (int significant = textio::fewest_significant_digits; significant <= textio::most_significant_digits;
       ++significant) {
    // The dialogue's five digits get the most.
    const int patterns = significant == textio::fewest_significant_digits ? 1'000'000 : 250'000;
    for (int i = 0; i < patterns; ++i) {
      const auto bits = static_cast<std::uint32_t>(generator());
      const float value = float_from_bits(bits);
      expect_point_field(value, significant, exact_field(value, significant));
    }
  }
}

// Nine digits tell every float from its neighbours: each field reads back as the value it was
// written from. Zero reads back as +0, as the field shows no sign for it.
TEST(ExponentField, NineDigitsReadBackExactly) {
  std::mt19937 generator(31);
  std::vector<float> values = {float_from_bits(0x00000001),
                               float_from_bits(0x007FFFFF),
                               float_from_bits(0x00800000),
                               float_from_bits(0x7F7FFFFF),
                               0.1f,
                               1.0f / 3.0f,
                               16777215.0f,
                               16777217.0f};
  for (int i = 0; i < 500'000; ++i) values.push_back(float_from_bits(static_cast<std::uint32_t>(generator())));
  for (float value : values) {
    if (!std::isfinite(value) || value == 0.0f) continue;
    const std::string field = fast_field(value, 9);
    ASSERT_EQ(field.size(), 16u);
    float read = 0.0f;
    const auto first = field.data() + field.find_first_not_of(' ');
    ASSERT_EQ(std::from_chars(first, field.data() + field.size(), read).ec, std::errc{}) << field;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value)) << field;
  }
}

// From 8 digits on a field shows the shortest decimal that reads back, padded with zeros; where
// that needs more digits than the field has, the value rounded as before. Expected fields from a
// slow exact computation: the value's exact digits, the decimals near it, the float each reads
// as.
TEST(ExponentField, ShortestFormFromEightDigits) {
  const struct {
    float value;
    const char* eight;
    const char* nine;
  } rows[] = {
      {1e-5f, "  1.0000000E-05", "  1.00000000E-05"},  // stored 9.99999974737875163555145263671875e-6
      {1e-4f, "  1.0000000E-04", "  1.00000000E-04"},
      {-1e-6f, " -1.0000000E-06", " -1.00000000E-06"},
      {0.1f, "  1.0000000E-01", "  1.00000000E-01"},
      {0.33333334f, "  3.3333334E-01", "  3.33333340E-01"},  // 1/3: 8 digits are needed
      {9.77844333648681640625f, "  9.7784430E+00", "  9.77844300E+00"},
      {19.7784423828125f, "  1.9778442E+01", "  1.97784420E+01"},
      {16777216.0f, "  1.6777216E+07", "  1.67772160E+07"},
      {float_from_bits(0x007FFFFF), "  1.1754942E-38", "  1.17549420E-38"},  // the largest subnormal
      {float_from_bits(0x00000001), "  1.0000000E-45", "  1.00000000E-45"},
      {float_from_bits(0xFF7FFFFF), " -3.4028235E+38", " -3.40282350E+38"},
      // 1000.00006103515625: no 8 digits read back, so 8 digits round as before.
      {float_from_bits(0x447A0001), "  1.0000001E+03", "  1.00000006E+03"},
      {float_from_bits(0x447A0009), "  1.0000005E+03", "  1.00000055E+03"},  // 1000.00054931640625
  };
  for (const auto& row : rows) {
    EXPECT_EQ(fast_field(row.value, 8), row.eight) << row.value;
    EXPECT_EQ(fast_field(row.value, 9), row.nine) << row.value;
    // The format walk writes the same fields.
    for (const int digits : {8, 9}) {
      const textio::PointRecordShape shape{digits};
      const std::vector<float> values(textio::PointRecordShape::fields, row.value);
      const std::string record = textio::format_record(textio::point_record_format(shape), values);
      EXPECT_EQ(record.substr(shape.field_offset(0), static_cast<std::size_t>(shape.field_width())),
                digits == 8 ? row.eight : row.nine);
    }
  }
}

// Every value of the typical run's files, and random singles: read back exactly, never with more
// digits than needed, at 8 and 9 digits.
TEST(ExponentField, ShortestFormReadsBackWithTheFewestDigits) {
  std::vector<float> values = {1.0f, 0.0f, 1.0e-5f, 300.0f, 1.0e-7f, 0.5f, 0.01f, 100.0f};
  const generator::InjectionParameters parameters = test_support::disc(100, 0.01f, "xy", 0.5f, 0.5f, 0.0f);
  generator::PointTable table = generator::allocate_point_table(parameters.desired_points);
  const std::int64_t count = generator::generate_disc_points(
      parameters, generator::compute_disc_grid(parameters.desired_points, parameters.disc_diameter), table);
  ASSERT_EQ(count, 97);
  for (std::int64_t j = 0; j < count; ++j) {
    for (const generator::PointColumn* column :
         {&table.placed_x, &table.placed_y, &table.placed_z, &table.origin_x, &table.origin_y, &table.origin_z}) {
      values.push_back((*column)[j]);
    }
  }
  std::mt19937 generator(8);
  for (int i = 0; i < 100'000; ++i) {
    const float value = float_from_bits(static_cast<std::uint32_t>(generator()));
    if (std::isfinite(value)) values.push_back(value);
  }
  for (const float value : values) {
    for (const int digits : {8, 9}) {
      expect_point_field(value, digits, exact_field(value, digits));
    }
    // Every finite value has a decimal of 9 digits that reads back, so 9 digits always read back.
    if (value != 0.0f) {
      const std::string field = fast_field(value, 9);
      ASSERT_EQ(read_back(field.substr(field.find_first_not_of(' '))), std::optional<float>(value)) << field;
    }
  }
}

TEST(ExponentField, FieldsOfEveryShape) {
  const struct {
    float value;
    int significant;
    const char* expected;
  } rows[] = {
      {0.49822658f, 5, "  4.9823E-01"},
      {0.49822658f, 6, "  4.98227E-01"},
      {0.49822658f, 7, "  4.982266E-01"},
      {0.49822658f, 8, "  4.9822658E-01"},
      {0.49822658f, 9, "  4.98226580E-01"},  // stored 0.498226583003997802734375: 8 digits read back
      {-300.0f, 9, " -3.00000000E+02"},
      {0.0f, 9, "  0.00000000E+00"},
      {-0.0f, 7, "  0.000000E+00"},
      {std::numeric_limits<float>::infinity(), 9, " Infinity       "},
      {-std::numeric_limits<float>::infinity(), 6, " -Infinity   "},
      {std::numeric_limits<float>::quiet_NaN(), 8, " NaN           "},
      {float_from_bits(0x00000001), 7, "  1.401298E-45"},
      {float_from_bits(0x00000001), 9, "  1.00000000E-45"},  // 1e-45 reads back
      {float_from_bits(0x7F7FFFFF), 7, "  3.402823E+38"},
      {float_from_bits(0x7F7FFFFF), 9, "  3.40282350E+38"},  // 3.4028235e38 reads back
      {9.999996f, 6, "  1.00000E+01"},                       // stored 9.99999618530273…: the rounding carries
  };
  for (const auto& row : rows) {
    EXPECT_EQ(fast_field(row.value, row.significant), row.expected) << row.value << " at " << row.significant;
    if (!textio::PointRecordShape{row.significant}.writes_shortest_form()) {
      EXPECT_EQ(exact_field(row.value, row.significant), row.expected) << row.value << " at " << row.significant;
    }
  }
}

}  // namespace
