// Tests of the numbers of the OpenFOAM tables and the CSV files.
#include "writers/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "writers/column_texts.h"

namespace {

std::string e_notation(float value, int digits) {
  char text[writers::longest_number_text];
  return {text, writers::write_e_notation(text, value, digits)};
}

std::string e_notation(double value, int digits) {
  char text[writers::longest_number_text];
  return {text, writers::write_e_notation(text, value, digits)};
}

std::string csv_number(float value, int digits) {
  char text[writers::longest_number_text];
  return {text, writers::write_csv_number(text, value, digits)};
}

struct FloatCase {
  float value;
  int digits;
  const char* expected;
};

TEST(NumberText, SinglePrecisionInENotation) {
  const FloatCase cases[] = {
      {0.5f, 5, "5.0000E-01"},
      {0.5f, 0, "5E-01"},
      // 0.49823 is stored as 0.498230010271...: nine digits show the shortest decimal that reads
      // back as it, padded, as the point records do.
      {0.49823f, 0, "4.9823E-01"},
      {0.49823f, 9, "4.98230000E-01"},
      {0.49823f, 7, "4.982300E-01"},
      {-0.49823f, 5, "-4.9823E-01"},
      // 1e-5 is stored as 9.99999974737875e-06, which rounds up to 1 in five and in shortest digits.
      {1e-5f, 5, "1.0000E-05"},
      {1e-5f, 0, "1E-05"},
      {300.0f, 7, "3.000000E+02"},
      {300.0f, 0, "3E+02"},
      // Zero of either sign without a sign.
      {0.0f, 5, "0.0000E+00"},
      {-0.0f, 5, "0.0000E+00"},
      {-0.0f, 0, "0E+00"},
      // The extremes: the largest float, 3.40282346638...e38, and the smallest subnormal,
      // 1.40129846432...e-45.
      {std::numeric_limits<float>::max(), 7, "3.402823E+38"},
      {std::numeric_limits<float>::max(), 9, "3.40282350E+38"},
      {std::numeric_limits<float>::max(), 0, "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), 5, "1.4013E-45"},
      {std::numeric_limits<float>::denorm_min(), 0, "1E-45"},
      // Rounding that carries into the exponent: 9.99999e-1 to five digits.
      {0.999999f, 5, "1.0000E+00"},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(e_notation(c.value, c.digits), c.expected) << c.value << " with " << c.digits << " digits";
  }
}

struct DoubleCase {
  double value;
  int digits;
  const char* expected;
};

TEST(NumberText, DoublePrecisionInENotation) {
  const DoubleCase cases[] = {
      {998.2, 7, "9.982000E+02"},
      {998.2, 0, "9.982E+02"},
      {4200.0, 5, "4.2000E+03"},
      {0.1, 0, "1E-01"},
      // 0.1 + 0.2 is 0.30000000000000004: the shortest text that reads back has 17 digits.
      {0.1 + 0.2, 0, "3.0000000000000004E-01"},
      {-0.0, 0, "0E+00"},
      {1.0, 9, "1.00000000E+00"},
      {1e-300, 5, "1.0000E-300"},
  };
  for (const DoubleCase& c : cases) {
    EXPECT_EQ(e_notation(c.value, c.digits), c.expected) << c.value << " with " << c.digits << " digits";
  }
}

TEST(NumberText, CsvNumbers) {
  const FloatCase cases[] = {
      {0.5f, 0, "0.5"},         {0.49823f, 0, "0.49823"},    {1e-5f, 0, "1e-05"}, {300.0f, 0, "300"},
      {-2.5e-3f, 0, "-0.0025"}, {0.49823f, 5, "4.9823E-01"}, {-0.0f, 0, "-0"},  // the shortest text of -0 keeps its
                                                                                // sign, as pandas reads it
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(csv_number(c.value, c.digits), c.expected) << c.value << " with " << c.digits << " digits";
  }
}

// Shortest and nine digits read back as the same single-precision value: a walk over floats
// of every binade, each read with std::from_chars.
TEST(NumberText, ShortestAndNineDigitsReadBack) {
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
    const float value = std::bit_cast<float>(bits);
    for (const int digits : {0, 9}) {
      for (const std::string& text :
           {e_notation(value, digits), e_notation(-value, digits), csv_number(value, digits)}) {
        float read = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), read);
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read) & 0x7fffffffu, bits) << text;
      }
    }
  }
}

// A column's table keeps a few texts of many values: whatever it holds or evicts, each value
// gets the text the renderer gives it alone. Grid lines of more values than slots, repeated,
// with the same value twice in a row and values whose patterns differ in high bits only.
TEST(ColumnTexts, EveryValueGetsItsOwnText) {
  for (const int digits : {0, 7}) {
    writers::ColumnTexts column(writers::NumberStyle::e_notation, digits, 4);
    writers::ColumnTexts csv(writers::NumberStyle::csv, digits, 4);
    for (int pass = 0; pass < 3; ++pass) {
      for (int i = 0; i < 100; ++i) {
        for (const float value : {0.5f + 1e-3f * static_cast<float>(i), -static_cast<float>(i),
                                  std::bit_cast<float>(0x3f000000u + (static_cast<std::uint32_t>(i) << 24))}) {
          ASSERT_EQ(column.text(value), e_notation(value, digits)) << value;
          ASSERT_EQ(column.text(value), e_notation(value, digits)) << value;
          ASSERT_EQ(csv.text(value), csv_number(value, digits)) << value;
        }
      }
    }
  }
}

}  // namespace
