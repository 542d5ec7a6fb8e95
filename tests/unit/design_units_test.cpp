// Quantities written with units, and the nearest key to a mistyped one.
#include <gtest/gtest.h>

#include <string>

#include "design/did_you_mean.h"
#include "design/units.h"

namespace design {
namespace {

// Checks how quantity text becomes an SI double, what is said about text that is refused, which
// units are listed for people, and how a mistyped key finds its neighbour. The cases sit in tables
// walked by a loop, and the quantity loops trace their input so that a failure names its row. A
// reading carries both a value and a problem: accepted text fills the value, refused text leaves
// it empty and explains itself in the problem.
constexpr double pi = 3.141592653589793;

TEST(DesignUnits, QuantitiesReadInSi) {
  const struct {
    const char* text;
    UnitKind kind;
    double si;
  } cases[] = {
      {"10 mm", UnitKind::length, 0.01},
      {"10mm", UnitKind::length, 0.01},
      {"  2.5e-3 m ", UnitKind::length, 0.0025},
      {".5 mm", UnitKind::length, 0.0005},
      {"5. mm", UnitKind::length, 0.005},
      {"20 um", UnitKind::length, 2e-5},
      {"20 \u00b5m", UnitKind::length, 2e-5},  // the micro sign
      {"20 \u03bcm", UnitKind::length, 2e-5},  // the Greek small letter mu, which looks the same
      {"+3 m/s", UnitKind::speed, 3},
      {"-2 g/s", UnitKind::mass_flow, -0.002},
      {"7.2 kg/h", UnitKind::mass_flow, 0.002},
      {"300 K", UnitKind::temperature, 300},
      {"0 degC", UnitKind::temperature, 273.15},
      {"26.85 degC", UnitKind::temperature, 300},
      {"180 deg", UnitKind::angle, pi},
      {"0.5 rad", UnitKind::angle, 0.5},
      {"250 ms", UnitKind::time, 0.25},
      {"998 kg/m^3", UnitKind::density, 998},
      {"4200 J/(kg K)", UnitKind::specific_heat, 4200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QuantityText read = read_quantity_text(c.text, c.kind);
    // This must be an assertion, because the next line dereferences the optional. A failure ends
    // the whole test, so later rows are not tried.
    ASSERT_TRUE(read.value.has_value()) << read.problem;
    // The comparison allows a few units in the last place, as scaling and offsets round: 7.2 kg/h
    // is 7.2 / 3600 = 0.002 kg/s, and 26.85 degC is 26.85 + 273.15 = 300 K.
    EXPECT_DOUBLE_EQ(*read.value, c.si);
  }
}

TEST(DesignUnits, WhatIsWrongWithAQuantity) {
  const struct {
    const char* text;
    UnitKind kind;
    const char* problem;
  } cases[] = {
      {"mm", UnitKind::length, "does not start with a number"},
      {"nan m", UnitKind::length, "does not start with a number"},
      {"10", UnitKind::length, "has no unit"},
      {"10 mmm", UnitKind::length, "names the unknown unit 'mmm'"},
      {"10 MM", UnitKind::length, "names the unknown unit 'MM'"},
      {"20 m/s", UnitKind::length, "is a speed (m/s)"},
      {"300 degC", UnitKind::angle, "is a temperature (degC)"},
      {"1e999 m", UnitKind::length, "holds a number out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QuantityText read = read_quantity_text(c.text, c.kind);
    EXPECT_FALSE(read.value.has_value());
    // The problem is compared whole. A known unit of another kind is told apart from an unknown
    // one, and case counts: 'MM' is unknown although 'mm' is a length.
    EXPECT_EQ(read.problem, c.problem);
  }
}

TEST(DesignUnits, ListsForPeopleShowEachUnitOnce) {
  // Both spellings of the micro prefix are read, but only the micro sign is listed, since the
  // Greek mu would look like a repeat.
  EXPECT_EQ(unit_list(UnitKind::length), "m, mm, um or \u00b5m");
  EXPECT_EQ(unit_list(UnitKind::mass_flow), "kg/s, g/s or kg/h");
  EXPECT_EQ(unit_list(UnitKind::speed), "m/s");
}

TEST(DidYouMean, EditsBetweenWords) {
  const struct {
    const char* a;
    const char* b;
    std::size_t edits;
  } cases[] = {
      {"diameter", "diameter", 0}, {"diamter", "diameter", 1},  // a letter left out
      {"pionts", "points", 1},                                  // two neighbours swapped
      {"kitten", "sitting", 3},    {"", "abc", 3},
      {"spacing", "packing", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(detail::edit_distance(c.a, c.b), c.edits) << c.a << " " << c.b;
}

TEST(DidYouMean, OnlyACloseWordIsSuggested) {
  constexpr std::string_view keys[] = {"points", "spacing", "packing", "diameter"};
  EXPECT_EQ(detail::suggestion("spcing", keys), " (did you mean 'spacing'?)");
  // A capital counts as one edit here, which is still close enough. The text brings its own
  // leading space, so it can be appended straight to a message.
  EXPECT_EQ(detail::suggestion("Diameter", keys), " (did you mean 'diameter'?)");
  EXPECT_EQ(detail::suggestion("xyz", keys), "");
  EXPECT_EQ(detail::suggestion("colour", keys), "");
}

}  // namespace
}  // namespace design
