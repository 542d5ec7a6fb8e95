// The number spellings an injection record may use, and those it may not.
#include "injplot/reading/number_syntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace injplot {
namespace {

TEST(NumberSyntax, Spellings) {
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"1", 1.0},
      {"-2.5", -2.5},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"4.9823E-01", 0.49823},
      {"4.9823e-01", 0.49823},
      {"5d-1", 0.5},
      {"5D+1", 50.0},
      {"1.0E+00", 1.0},
      // A three-digit exponent may be written without its letter.
      {"1.0-300", 1e-300},
      {"2.5+5", 2.5e5},
      {"0.0000E+00", 0.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      // Too small for a double: zero, not an error.
      {"1e-400", 0.0},
      {"0.000001e-320", 0.0},
      {"2.5e-320", 2.5e-320},
  };
  for (const auto& c : cases) {
    double value = -42.0;
    EXPECT_EQ(parse_number(c.text, value), NumberStatus::ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  double negative_zero = 1.0;
  ASSERT_EQ(parse_number("-1e-400", negative_zero), NumberStatus::ok);
  EXPECT_TRUE(std::signbit(negative_zero));
}

TEST(NumberSyntax, Refusals) {
  const struct {
    std::string text;
    NumberStatus status;
  } cases[] = {
      {"", NumberStatus::not_a_number},          {".", NumberStatus::not_a_number},
      {"-", NumberStatus::not_a_number},         {"e5", NumberStatus::not_a_number},
      {"1e", NumberStatus::not_a_number},        {"1e+", NumberStatus::not_a_number},
      {"1.2.3", NumberStatus::not_a_number},     {"--1", NumberStatus::not_a_number},
      {"1e5.5", NumberStatus::not_a_number},     {"1,5", NumberStatus::not_a_number},
      {"0x10", NumberStatus::not_a_number},      {"nan(1)", NumberStatus::not_a_number},
      {"-nan", NumberStatus::not_a_number},      {"infinit", NumberStatus::not_a_number},
      {"Infinity1", NumberStatus::not_a_number}, {"++inf", NumberStatus::not_a_number},
      {"1q5", NumberStatus::not_a_number},       {"12abc", NumberStatus::not_a_number},
      {"1e999", NumberStatus::out_of_range},     {"-1e999", NumberStatus::out_of_range},
      {"200e307", NumberStatus::out_of_range},   {"1.0+999", NumberStatus::out_of_range},
  };
  for (const auto& c : cases) {
    double value = -42.0;
    EXPECT_EQ(parse_number(c.text, value), c.status) << c.text;
    EXPECT_EQ(value, -42.0) << c.text;
  }
}

// The words writers put for values that are not finite (injgen writes NaN, Infinity and
// -Infinity): read as such, so that a file holding them can be checked rather than refused.
TEST(NumberSyntax, NonFiniteWords) {
  const struct {
    std::string text;
    int kind;  // 0 NaN, 1 +infinity, -1 -infinity
  } cases[] = {
      {"NaN", 0},       {"nan", 0}, {"NAN", 0},   {"Infinity", 1}, {"-Infinity", -1},
      {"+Infinity", 1}, {"inf", 1}, {"-INF", -1}, {"infinity", 1},
  };
  for (const auto& c : cases) {
    double value = 0.0;
    ASSERT_EQ(parse_number(c.text, value), NumberStatus::ok) << c.text;
    if (c.kind == 0) {
      EXPECT_TRUE(std::isnan(value)) << c.text;
    } else {
      EXPECT_TRUE(std::isinf(value)) << c.text;
      EXPECT_EQ(value > 0, c.kind > 0) << c.text;
    }
    double fast = 0.0;
    EXPECT_FALSE(parse_plain_number(c.text, fast)) << c.text;  // left to the full reading
  }
}

// The fast reading of plain numbers gives exactly what the full reading gives, bit for bit, or
// declines; it never gives another value.
TEST(NumberSyntax, ThePlainReadingAgreesWithTheFullOne) {
  const char* const taken[] = {
      "4.9823E-01",
      "-4.4311E-03",
      "0.0000E+00",
      "-0.0000E+00",
      "1.0000E-07",
      "3.0000E+02",
      "4.98226583E-01",
      "-1.23456789E+05",
      "1",
      "+3",
      ".5",
      "5.",
      "9007199254740992",
      "1e22",
      "1e-22",
      "0.1",
      "0.3",
      "2.5d-3",
      "7D+2",
      "0.00000000000000000001",
  };
  for (const char* text : taken) {
    double fast = -42.0;
    double full = -42.0;
    ASSERT_TRUE(parse_plain_number(text, fast)) << text;
    ASSERT_EQ(parse_number(text, full), NumberStatus::ok) << text;
    EXPECT_EQ(std::signbit(fast), std::signbit(full)) << text;
    EXPECT_EQ(fast, full) << text;
  }
  // Beyond one exact operation, or not of the plain form: the full reading decides.
  const char* const declined[] = {
      "9007199254740993",
      "12345678901234567",
      "123456789.123456789",
      "1e23",
      "1e-23",
      "12345678901234567890",
      "1.0-300",
      "2.5+5",
      "1e",
      "e1",
      ".",
      "1.2.3",
      "1,5",
      "0x10",
      "1e12345",
      "",
  };
  for (const char* text : declined) {
    double fast = -42.0;
    EXPECT_FALSE(parse_plain_number(text, fast)) << text;
    EXPECT_EQ(fast, -42.0) << text;
  }
}

}  // namespace
}  // namespace injplot
