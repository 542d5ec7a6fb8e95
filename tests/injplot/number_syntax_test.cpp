// The number spellings an injection record may use, and those it may not.
#include "injplot/number_syntax.h"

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
      // Fortran drops the letter when the exponent needs three digits.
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
      {"", NumberStatus::not_a_number},
      {".", NumberStatus::not_a_number},
      {"-", NumberStatus::not_a_number},
      {"e5", NumberStatus::not_a_number},
      {"1e", NumberStatus::not_a_number},
      {"1e+", NumberStatus::not_a_number},
      {"1.2.3", NumberStatus::not_a_number},
      {"--1", NumberStatus::not_a_number},
      {"1e5.5", NumberStatus::not_a_number},
      {"1,5", NumberStatus::not_a_number},
      {"0x10", NumberStatus::not_a_number},
      {"nan", NumberStatus::not_a_number},
      {"inf", NumberStatus::not_a_number},
      {"-Infinity", NumberStatus::not_a_number},
      {"1q5", NumberStatus::not_a_number},
      {"12abc", NumberStatus::not_a_number},
      {"1e999", NumberStatus::out_of_range},
      {"-1e999", NumberStatus::out_of_range},
      {"200e307", NumberStatus::out_of_range},
      {"1.0+999", NumberStatus::out_of_range},
  };
  for (const auto& c : cases) {
    double value = -42.0;
    EXPECT_EQ(parse_number(c.text, value), c.status) << c.text;
    EXPECT_EQ(value, -42.0) << c.text;
  }
}

}  // namespace
}  // namespace injplot
