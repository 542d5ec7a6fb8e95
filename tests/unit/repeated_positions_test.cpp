// Repeated positions counted from the sweep's layout, against a count of the rendered fields.
#include "generator/repeated_positions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <unordered_set>

#include "disc_fixture.h"
#include "generator/disc_grid.h"
#include "textio/format/number_fields.h"

namespace generator {
namespace {

using test_support::disc;

std::string field_text(float value, textio::PointRecordShape shape) {
  std::string text(static_cast<std::size_t>(shape.field_width()), ' ');
  textio::render_exponent_field_into(text.data(), value, shape);
  return text;
}

// The plain count: each point's three fields as the file writes them, against all before it.
std::int64_t repeats_in(const PointColumn& x, const PointColumn& y, const PointColumn& z, std::int64_t count,
                        textio::PointRecordShape shape) {
  std::unordered_set<std::string> seen;
  std::int64_t repeats = 0;
  for (std::int64_t j = 0; j < count; ++j) {
    if (!seen.insert(field_text(x[j], shape) + field_text(y[j], shape) + field_text(z[j], shape)).second) ++repeats;
  }
  return repeats;
}

struct Filled {
  InjectionParameters parameters;
  PointTable table;
};

Filled filled(const InjectionParameters& parameters) {
  Filled result{parameters, allocate_point_table(parameters.desired_points)};
  const DiscGrid grid = compute_disc_grid(parameters.desired_points, parameters.disc_diameter);
  generate_disc_points(result.parameters, grid, result.table);
  return result;
}

// Every row of the layout names the table's next entries: their sweep coordinates are the
// row's columns and its row coordinate.
void expect_layout_describes_the_table(const Filled& f) {
  const PointTable& t = f.table;
  std::int64_t entry = 0;
  for (const SweptRow& row : t.layout.rows) {
    for (std::int64_t c = 0; c < row.column_count; ++c, ++entry) {
      ASSERT_LT(entry, t.count);
      const float q = t.layout.columns[static_cast<std::size_t>(row.first_column + c)];
      // The xy plane: origin x is Q, origin y is M.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(t.origin_x[entry]), std::bit_cast<std::uint32_t>(q));
      ASSERT_EQ(std::bit_cast<std::uint32_t>(t.origin_y[entry]), std::bit_cast<std::uint32_t>(row.row_coordinate));
    }
  }
  EXPECT_EQ(entry, t.count);
}

void expect_counts_of_every_shape(const InjectionParameters& parameters) {
  const Filled f = filled(parameters);
  for (int digits : {5, 7, 9}) {
    SCOPED_TRACE(testing::Message() << digits << " digits");
    const textio::PointRecordShape shape{digits};
    const RepeatedPositions counted = count_repeated_positions(f.parameters, f.table.layout, shape);
    const PointTable& t = f.table;
    EXPECT_EQ(counted.injection_file, repeats_in(t.placed_x, t.placed_y, t.placed_z, t.count, shape));
    EXPECT_EQ(counted.origin_file, repeats_in(t.origin_x, t.origin_y, t.origin_z, t.count, shape));
  }
}

TEST(RepeatedPositions, ChosenDiscsAsThePlainCountFindsThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    std::int32_t n;
    float d, c1, c2, p;
    const char* plane;
  } discs[] = {
      {100, 0.01f, 0.5f, 0.5f, 0.0f, "xy"},     // the typical run: nothing repeats
      {100000, 0.01f, 0.5f, 0.5f, 0.0f, "xy"},  // columns 2e-5 or 3e-5 apart at 5 digits
      {100000, 0.01f, 0.5f, 0.5f, 0.0f, "yz"},
      {8000, 2.0f, 0.0f, 0.0f, -0.0f, "xz"},          // through zero, both signs of it
      {5000, 1e-5f, 1000.0f, -3.0f, 1e-3f, "xy"},     // far off centre: whole rows alike
      {3000, 250.0f, -1e6f, 1e6f, 7.0f, "yz"},        // neighbours round together
      {2000, 0.1f, nan, 0.5f, 0.0f, "xy"},            // every x field NaN
      {2000, 0.1f, 0.5f, infinity, 0.0f, "xz"},       // every row field Infinity
      {2000, 0.1f, 3.4028230e38f, 0.0f, 0.0f, "xy"},  // placed columns overflow into Infinity
      {20000, 1e-4f, 9.9999e-5f, 0.0f, 0.0f, "xy"},   // across a power of ten
  };
  for (const auto& d : discs) {
    SCOPED_TRACE(testing::Message() << "N=" << d.n << " D=" << d.d << " centre " << d.c1 << ", " << d.c2 << " "
                                    << d.plane);
    expect_counts_of_every_shape(disc(d.n, d.d, d.plane, d.c1, d.c2, d.p));
  }
}

TEST(RepeatedPositions, RandomDiscsAsThePlainCountFindsThem) {
  std::mt19937 random(14);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 40; ++i) {
    const auto n = static_cast<std::int32_t>(1 + random() % 30000);
    const float d = std::pow(10.0f, -6.0f + 8.0f * unit(random));
    const float c1 = (unit(random) - 0.5f) * std::pow(10.0f, -2.0f + 6.0f * unit(random));
    const float c2 = (unit(random) - 0.5f) * std::pow(10.0f, -2.0f + 6.0f * unit(random));
    SCOPED_TRACE(testing::Message() << "N=" << n << " D=" << d << " centre " << c1 << ", " << c2);
    const InjectionParameters parameters = disc(n, d, "xy", c1, c2, 1.0f);
    expect_layout_describes_the_table(filled(parameters));
    expect_counts_of_every_shape(parameters);
  }
}

// The figures of the large typical disc: a fifth of a million points of the injection file
// share a position with an earlier one at five digits, none at nine; the origin file's
// coordinates all differ.
TEST(RepeatedPositions, TheTypicalDiscOfAMillionPoints) {
  const Filled f = filled(disc(1000000, 0.01f, "xy", 0.5f, 0.5f, 0.0f));
  ASSERT_EQ(f.table.count, 999972);
  const RepeatedPositions five = count_repeated_positions(f.parameters, f.table.layout, textio::PointRecordShape{5});
  EXPECT_EQ(five.injection_file, 214323);
  EXPECT_EQ(five.origin_file, 0);
  const RepeatedPositions nine = count_repeated_positions(f.parameters, f.table.layout, textio::PointRecordShape{9});
  EXPECT_EQ(nine.injection_file, 0);
  EXPECT_EQ(nine.origin_file, 0);
}

TEST(RepeatedPositions, NoPointsNothingRepeats) {
  for (const char* plane : {"XY", "x-"}) {
    const Filled f = filled(disc(100, 0.01f, plane, 0.5f, 0.5f, 0.0f));
    const RepeatedPositions counted =
        count_repeated_positions(f.parameters, f.table.layout, textio::PointRecordShape{5});
    EXPECT_EQ(counted.injection_file, 0);
    EXPECT_EQ(counted.origin_file, 0);
  }
}

}  // namespace
}  // namespace generator
