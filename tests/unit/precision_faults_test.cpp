// The precision faults of a file and the digits that cure them, found from the sweep's layout,
// against a plain count of every point's rendered fields.
#include "generator/precision_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "disc_fixture.h"
#include "generator/disc_grid.h"
#include "generator/run_notices.h"
#include "textio/format/number_fields.h"

namespace generator {
namespace {

using test_support::disc;

struct Filled {
  InjectionParameters parameters;
  DiscGrid grid;
  PointTable table;
};

Filled filled(const InjectionParameters& parameters) {
  Filled f{parameters, compute_disc_grid(parameters.desired_points, parameters.disc_diameter),
           allocate_point_table(parameters.desired_points)};
  generate_disc_points(f.parameters, f.grid, f.table);
  return f;
}

// A point's three fields, side by side, as a file writes them: the widest shape's room.
constexpr auto widest_field =
    static_cast<std::size_t>(textio::PointRecordShape{textio::most_significant_digits}.field_width());
using PositionText = std::array<char, 3 * widest_field>;

// The value a field's text stands for, read back.
double value_of(const char* field, std::size_t width) {
  const char* const last = field + width;
  const char* const first = std::find_if(field, last, [](char c) { return c != ' '; });
  double value = 0;
  std::from_chars(first, last, value);
  return value;
}

// The gaps between neighbouring distinct values of `values`, when one is off the spacing by
// more than a tenth of it.
std::optional<UnevenGaps> plain_gaps(std::vector<double>& values, double spacing, SweepAxis axis) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::optional<UnevenGaps> gaps;
  bool uneven = false;
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double gap = values[i] - values[i - 1];
    if (!gaps) gaps = UnevenGaps{axis, gap, gap};
    gaps->smallest = std::min(gaps->smallest, gap);
    gaps->largest = std::max(gaps->largest, gap);
    uneven = uneven || std::fabs(gap - spacing) > 0.1 * spacing;
  }
  return uneven ? gaps : std::nullopt;
}

// The plain faults of one file at `digits`: every point's three fields rendered as the file
// writes them, the points whose three texts equal an earlier point's, and the distinct finite
// values written on each in-plane axis, sorted, with the gaps between neighbours.
PrecisionFaults plain_faults(const Filled& f, OutputFile file, int digits) {
  const PointTable& t = f.table;
  const bool placed = file == OutputFile::injection;
  const PointColumn* xyz[3] = {placed ? &t.placed_x : &t.origin_x, placed ? &t.placed_y : &t.origin_y,
                               placed ? &t.placed_z : &t.origin_z};
  // The axes the sweep's columns and rows lie along: x and y, x and z, or y and z.
  const char* plane = f.parameters.plane.text;
  const int column_axis = plane[0] - 'x';
  const int row_axis = plane[1] - 'x';
  const textio::PointRecordShape shape{digits};
  const auto width = static_cast<std::size_t>(shape.field_width());
  std::vector<PositionText> positions(static_cast<std::size_t>(t.count), PositionText{});
  std::vector<double> columns, rows;
  for (std::int64_t j = 0; j < t.count; ++j) {
    char* const texts = positions[static_cast<std::size_t>(j)].data();
    for (std::size_t axis = 0; axis < 3; ++axis) {
      textio::render_exponent_field_into(texts + axis * width, (*xyz[axis])[j], shape);
    }
    for (const auto& [axis, values] : {std::pair{column_axis, &columns}, std::pair{row_axis, &rows}}) {
      const double value = value_of(texts + static_cast<std::size_t>(axis) * width, width);
      if (std::isfinite(value)) values->push_back(value);
    }
  }
  PrecisionFaults faults;
  std::unordered_set<std::string_view> seen(positions.size());
  for (const PositionText& position : positions) {
    if (!seen.insert(std::string_view(position.data(), 3 * width)).second) ++faults.repeats;
  }
  faults.uneven = plain_gaps(columns, f.grid.spacing, SweepAxis::columns);
  if (!faults.uneven) faults.uneven = plain_gaps(rows, f.grid.spacing, SweepAxis::rows);
  return faults;
}

void expect_same_faults(const PrecisionFaults& found, const PrecisionFaults& plain) {
  EXPECT_EQ(found.repeats, plain.repeats);
  ASSERT_EQ(found.uneven.has_value(), plain.uneven.has_value());
  if (!plain.uneven) return;
  EXPECT_EQ(found.uneven->axis, plain.uneven->axis);
  EXPECT_EQ(found.uneven->smallest, plain.uneven->smallest);
  EXPECT_EQ(found.uneven->largest, plain.uneven->largest);
}

// For each file: the faults from the layout against the plain faults at 5 digits, and the digits
// named as the cure against the plain faults from 6 digits to the cure (all of them, up to 9,
// where there is none).
struct Disc {
  std::int32_t n;
  float d, c1, c2;
  const char* plane;
  // What the injection file's cure is: the fewest digits with neither fault, the fewest with
  // no repeats; 0 for none. The origin file's grid about zero has no fault at 5 digits.
  int sound, apart;
};

void expect_cures(const Disc& disc_row) {
  SCOPED_TRACE(testing::Message() << "N=" << disc_row.n << " D=" << disc_row.d << " centre " << disc_row.c1 << ", "
                                  << disc_row.c2 << " " << disc_row.plane);
  const Filled f = filled(disc(disc_row.n, disc_row.d, disc_row.plane, disc_row.c1, disc_row.c2, 0.0f));
  const textio::PointRecordShape five{5};
  const PrecisionFaults found = precision_faults(f.parameters, f.table.layout, OutputFile::injection, five);
  const PrecisionFaults plain = plain_faults(f, OutputFile::injection, 5);
  expect_same_faults(found, plain);
  EXPECT_TRUE(plain.any());
  const MoreDigits more = more_digits(f.parameters, f.table.layout, OutputFile::injection, five);
  EXPECT_EQ(more.without_fault.value_or(0), disc_row.sound);
  EXPECT_EQ(more.without_repeats.value_or(0), disc_row.apart);
  const int last = disc_row.sound != 0 ? disc_row.sound : textio::most_significant_digits;
  for (int digits = 6; digits <= last; ++digits) {
    SCOPED_TRACE(testing::Message() << digits << " digits");
    const PrecisionFaults at = plain_faults(f, OutputFile::injection, digits);
    EXPECT_EQ(at.any(), digits != disc_row.sound);
    EXPECT_EQ(at.repeats == 0, disc_row.apart != 0 && digits >= disc_row.apart);
  }
  const PrecisionFaults origin = plain_faults(f, OutputFile::origin, 5);
  expect_same_faults(precision_faults(f.parameters, f.table.layout, OutputFile::origin, five), origin);
  EXPECT_FALSE(origin.any());
}

TEST(PrecisionFaults, CuresAsThePlainCountFindsThem) {
  const Disc rows[] = {
      // About 0.5: five digits step by 1e-5, against spacings of 2.8e-5 and 1.25e-5.
      {100000, 0.01f, 0.5f, 0.5f, "xy", 6, 6},
      {500000, 0.01f, 0.5f, 0.5f, "xy", 6, 6},
      {100000, 0.01f, 0.5f, 0.5f, "yz", 6, 6},
      {100000, 0.01f, 0.0f, 0.5f, "xz", 6, 6},  // columns about 0 are even: the rows are not
      // Spacing 8.9e-5 about 5, 50 and 500. About 50 single precision steps by 3.8e-6, so the
      // columns are held 8.8e-5 or 9.2e-5 apart, and 7 digits write some of them 1e-4 apart;
      // about 500 it steps by 3.1e-5, and no number of digits writes them evenly.
      {10000, 0.01f, 5.0f, 5.0f, "xy", 6, 6},
      {10000, 0.01f, 50.0f, 50.0f, "xy", 8, 7},
      {30000, 0.01f, -50.0f, -50.0f, "xy", 8, 7},
      {10000, 0.01f, 500.0f, 500.0f, "xy", 0, 8},
      // Spacing 1.25e-7 at 1000, where single precision steps by 6.1e-5: nothing tells them apart.
      {5000, 1e-5f, 1000.0f, -3.0f, "xy", 0, 0},
  };
  for (const Disc& row : rows) expect_cures(row);
}

// The worked figures of the 5e5 and 1e5 discs about 0.5, in the warning's own numbers.
TEST(PrecisionFaults, GapsOfTheTypicalDisc) {
  const struct {
    std::int32_t n;
    double smallest, largest, spacing;
  } rows[] = {
      // D is the single 0.00999999977648258209228515625.
      {500000, 1.0e-5, 2.0e-5, 1.2533141093017463e-05},
      {100000, 2.0e-5, 3.0e-5, 2.802495545558306e-05},
  };
  for (const auto& row : rows) {
    const Filled f = filled(disc(row.n, 0.01f, "xy", 0.5f, 0.5f, 0.0f));
    EXPECT_DOUBLE_EQ(f.grid.spacing, row.spacing);
    const PrecisionFaults faults =
        precision_faults(f.parameters, f.table.layout, OutputFile::injection, textio::PointRecordShape{5});
    EXPECT_EQ(faults.repeats, 0);
    ASSERT_TRUE(faults.uneven.has_value());
    EXPECT_EQ(faults.uneven->axis, SweepAxis::columns);
    EXPECT_NEAR(faults.uneven->smallest, row.smallest, 1e-12);
    EXPECT_NEAR(faults.uneven->largest, row.largest, 1e-12);
  }
}

// The large typical discs from their layouts alone (a plain count over every point of these
// took a separate run: 214323 at 10^6 and 9213005 at 10^7 repeat at 5 digits, none at 6 and 7,
// and at 10^7 the columns are written 2e-6 to 3e-6 apart at 6 digits for a spacing of 2.8e-6).
TEST(PrecisionFaults, TheTypicalDiscOfAMillionAndTenMillionPoints) {
  const struct {
    std::int32_t n;
    std::int64_t repeats;
    int sound;
  } rows[] = {{1000000, 214323, 6}, {10000000, 9213005, 7}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.n);
    const InjectionParameters parameters = disc(row.n, 0.01f, "xy", 0.5f, 0.5f, 0.0f);
    const SweepLayout layout = lay_out_disc(parameters, compute_disc_grid(row.n, parameters.disc_diameter));
    const PrecisionFaults faults =
        precision_faults(parameters, layout, OutputFile::injection, textio::PointRecordShape{5});
    EXPECT_EQ(faults.repeats, row.repeats);
    const MoreDigits more = more_digits(parameters, layout, OutputFile::injection, textio::PointRecordShape{5});
    EXPECT_EQ(more.without_fault, row.sound);
    EXPECT_EQ(more.without_repeats, 6);
    EXPECT_FALSE(precision_faults(parameters, layout, OutputFile::origin, textio::PointRecordShape{5}).any());
    EXPECT_EQ(fewest_digits_without_fault(parameters, layout), row.sound);
  }
}

TEST(PrecisionFaults, FewestDigitsWithoutFaultForBothFiles) {
  const struct {
    std::int32_t n;
    float d, c1, c2;
    const char* plane;
    int digits;
  } rows[] = {
      {100, 0.01f, 0.5f, 0.5f, "xy", 5},        // the typical run
      {100000, 0.01f, 0.5f, 0.5f, "xy", 6},     // uneven columns at 5
      {10000, 0.01f, 50.0f, 50.0f, "xy", 8},    // repeats at 5 and 6, uneven at 7
      {10000, 0.01f, 500.0f, 500.0f, "xy", 9},  // none cures it: the most
      {100, 0.01f, 0.5f, 0.5f, "XY", 5},        // no points: nothing to cure
      {1, 1.0f, 0.5f, 0.5f, "xy", 5},           // one point: no gap
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "N=" << row.n << " centre " << row.c1 << " " << row.plane);
    const Filled f = filled(disc(row.n, row.d, row.plane, row.c1, row.c2, 0.0f));
    EXPECT_EQ(fewest_digits_without_fault(f.parameters, f.table.layout), row.digits);
  }
}

// Values that are not finite have no gaps, and a NaN centre makes every column one text.
TEST(PrecisionFaults, NonFiniteWrittenValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float c1, c2;
  } centres[] = {{nan, 0.5f}, {0.5f, std::numeric_limits<float>::infinity()}, {3.4028230e38f, 0.0f}};
  for (const auto& centre : centres) {
    SCOPED_TRACE(testing::Message() << centre.c1 << ", " << centre.c2);
    const Filled f = filled(disc(2000, 0.1f, "xy", centre.c1, centre.c2, 0.0f));
    for (const int digits : {5, 9}) {
      expect_same_faults(
          precision_faults(f.parameters, f.table.layout, OutputFile::injection, textio::PointRecordShape{digits}),
          plain_faults(f, OutputFile::injection, digits));
    }
  }
}

// Each wording of the warning, from its parts.
TEST(PrecisionWarning, EachCaseInEachReadersWords) {
  const auto command_line = WarningReader::command_line;
  const auto dialogue = WarningReader::dialogue;
  const UnevenGaps columns{SweepAxis::columns, 1.0e-5, 2.0e-5};
  const UnevenGaps rows{SweepAxis::rows, 2.0e-5, 3.0e-5};
  const UnevenGaps alike{SweepAxis::columns, 6.103515625e-05, 6.103515625e-05};
  const struct {
    std::int64_t count;
    int digits;
    PrecisionFaults faults;
    MoreDigits more;
    double spacing;
    WarningReader reader;
    std::string expected;
  } cases[] = {
      {999972,
       5,
       {214323, std::nullopt},
       {6, 6},
       8.862269056440426e-06,
       command_line,
       "inj.dat: 214323 of 999972 points repeat the position of an earlier point (the records hold 5 significant "
       "digits; --digits 6 tells them apart)"},
      {999972,
       5,
       {214323, columns},
       {6, 6},
       8.862269056440426e-06,
       dialogue,
       "inj.dat: 214323 of 999972 points repeat the position of an earlier point (the records hold 5 significant "
       "digits; 6 would tell them apart)"},
      {97,
       7,
       {1, std::nullopt},
       {std::nullopt, 8},
       8.862269056440426e-04,
       dialogue,
       "inj.dat: 1 of 97 points repeats the position of an earlier point (the records hold 7 significant digits; 8 "
       "would tell them apart, but no number of digits writes them evenly)"},
      {97,
       7,
       {1, std::nullopt},
       {std::nullopt, 8},
       8.862269056440426e-04,
       command_line,
       "inj.dat: 1 of 97 points repeats the position of an earlier point (the records hold 7 significant digits; "
       "--digits 8 tells them apart, but no number of digits writes them evenly)"},
      {5000,
       7,
       {4990, std::nullopt},
       {},
       1.2533141093017463e-07,
       dialogue,
       "inj.dat: 4990 of 5000 points repeat the position of an earlier point (the records hold 7 significant digits; "
       "no number of digits tells them apart)"},
      {499952,
       5,
       {0, columns},
       {6, std::nullopt},
       1.2533141093017463e-05,
       command_line,
       "inj.dat: neighbouring columns are written 1.0000E-05 to 2.0000E-05 apart for a spacing of 1.2533E-05 (the "
       "records hold 5 significant digits; --digits 6 writes them evenly)"},
      {99992,
       5,
       {0, rows},
       {6, std::nullopt},
       2.802495545558306e-05,
       dialogue,
       "inj.dat: neighbouring rows are written 2.0000E-05 to 3.0000E-05 apart for a spacing of 2.8025E-05 (the "
       "records hold 5 significant digits; 6 would write them evenly)"},
      {9984,
       9,
       {0, alike},
       {},
       8.862269056440426e-05,
       command_line,
       "inj.dat: neighbouring columns are written 6.1035E-05 apart for a spacing of 8.8623E-05 (the records hold 9 "
       "significant digits; no number of digits writes them evenly)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(precision_warning("inj.dat", c.count, textio::PointRecordShape{c.digits}, c.faults, c.more, c.spacing,
                                c.reader),
              c.expected);
  }
}

}  // namespace
}  // namespace generator
