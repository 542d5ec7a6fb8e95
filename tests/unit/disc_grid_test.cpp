// The grid derivation and the sweep, checked against worked examples.
#include "generator/disc_grid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "disc_fixture.h"
#include "literal_sweep.h"

namespace generator {
namespace {

using test_support::disc;

PointTable table_for(std::int32_t n) { return allocate_point_table(n); }

struct GridCase {
  std::int32_t n;
  float d;
  double spacing;
  std::int32_t row_count;
  std::int32_t trip_count;
  std::int64_t accepted;
};

TEST(DiscGrid, WorkedExamples) {
  const GridCase cases[] = {
      {1, 1.0f, 0.886226925452758, 1, 1, 1},
      {4, 1.0f, 0.443113462726379, 2, 2, 4},
      {8, 1.0f, 0.31332853432887503, 3, 3, 9},
      {100, 0.01f, 0.0008862269056440426, 11, 11, 97},
      {1000, 0.1f, 0.002802495649959403, 35, 35, 997},
      // tau is lost in single precision for a large disc: one row fewer is swept.
      {14, 250.0f, 59.21352717818341, 4, 3, 8},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "N=" << c.n << " D=" << c.d);
    const DiscGrid grid = compute_disc_grid(c.n, c.d);
    // Each spacing is written as its shortest decimal, which reads back as the double itself:
    // defined operation by operation, the spacing must match to the bit.
    EXPECT_EQ(grid.spacing, c.spacing);
    EXPECT_EQ(grid.row_count, c.row_count);
    EXPECT_EQ(grid.trip_count, c.trip_count);
    PointTable table = table_for(c.n);
    EXPECT_EQ(generate_disc_points(disc(c.n, c.d), grid, table), c.accepted);
  }
}

TEST(DiscGrid, SpacingOfTheTypicalRunIsExact) {
  EXPECT_EQ(compute_disc_grid(100, 0.01f).spacing, 8.862269056440426e-4);
}

TEST(DiscGrid, DegenerateInputsAcceptNothing) {
  // N = 0: infinite spacing, no trip. D = 0: zero spacing, NaN row count. Negative D: the
  // sweep runs but the radius is negative.
  const DiscGrid none = compute_disc_grid(0, 1.0f);
  EXPECT_TRUE(std::isinf(none.spacing));
  EXPECT_EQ(none.row_count, 0);
  EXPECT_EQ(none.trip_count, INT32_MIN);

  const DiscGrid flat = compute_disc_grid(10, 0.0f);
  EXPECT_EQ(flat.spacing, 0.0);
  EXPECT_EQ(flat.row_count, INT32_MIN);
  PointTable table = table_for(10);
  EXPECT_EQ(generate_disc_points(disc(10, 0.0f), flat, table), 0);

  const DiscGrid negative = compute_disc_grid(10, -1.0f);
  EXPECT_GT(negative.trip_count, 0);
  EXPECT_EQ(generate_disc_points(disc(10, -1.0f), negative, table), 0);
}

TEST(DiscGrid, FourPointsAboutTheCentre) {
  const DiscGrid grid = compute_disc_grid(4, 1.0f);
  PointTable table = table_for(4);
  ASSERT_EQ(generate_disc_points(disc(4, 1.0f, "xy", 10.0f, 20.0f, 5.0f), grid, table), 4);
  const float lo = -0.22155674f, hi = 0.22155674f;
  const float expected_origin[4][2] = {{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}};
  const float expected_placed[4][2] = {
      {9.7784433f, 19.778442f}, {10.221557f, 19.778442f}, {9.7784433f, 20.221558f}, {10.221557f, 20.221558f}};
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    EXPECT_FLOAT_EQ(table.origin_x[j], expected_origin[j][0]);
    EXPECT_FLOAT_EQ(table.origin_y[j], expected_origin[j][1]);
    EXPECT_EQ(table.origin_z[j], 5.0f);
    EXPECT_FLOAT_EQ(table.placed_x[j], expected_placed[j][0]);
    EXPECT_FLOAT_EQ(table.placed_y[j], expected_placed[j][1]);
    EXPECT_EQ(table.placed_z[j], 5.0f);
  }
}

TEST(DiscGrid, AccumulatedCoordinatesHitZeroExactly) {
  // With N = 8 the middle row and column come out as exactly 0.0 after two additions.
  const DiscGrid grid = compute_disc_grid(8, 1.0f);
  PointTable table = table_for(8);
  ASSERT_EQ(generate_disc_points(disc(8, 1.0f), grid, table), 9);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(table.origin_x[4]), 0u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(table.origin_y[4]), 0u);
}

TEST(DiscGrid, LargeDiscIsSweptAsymmetrically) {
  const DiscGrid grid = compute_disc_grid(14, 250.0f);
  PointTable table = table_for(14);
  ASSERT_EQ(generate_disc_points(disc(14, 250.0f), grid, table), 8);
  // Rows and columns are swept at about -88.82, -29.61 and 29.61; +88.82 is never reached.
  // The first row keeps its two middle columns, the other two rows all three.
  const float first = -88.82029f, second = -29.606762f, third = 29.606766f;
  const float expected[8][2] = {{second, first}, {third, first}, {first, second}, {second, second},
                                {third, second}, {first, third}, {second, third}, {third, third}};
  for (int j = 0; j < 8; ++j) {
    SCOPED_TRACE(j);
    EXPECT_FLOAT_EQ(table.origin_x[j], expected[j][0]);
    EXPECT_FLOAT_EQ(table.origin_y[j], expected[j][1]);
  }
  // The accumulated coordinates carry their rounding in the last digits.
  EXPECT_EQ(table.origin_x[0], second);
  EXPECT_EQ(table.origin_x[1], third);
}

TEST(DiscGrid, PlaneCodesMapTheAxes) {
  const DiscGrid grid = compute_disc_grid(1, 1.0f);
  struct PlaneCase {
    const char* plane;
    float placed[3];
  } cases[] = {
      {"xy", {1.0f, 2.0f, 7.0f}},
      {"xz", {1.0f, 7.0f, 2.0f}},
      {"yz", {7.0f, 1.0f, 2.0f}},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.plane);
    PointTable table = table_for(1);
    ASSERT_EQ(generate_disc_points(disc(1, 1.0f, c.plane, 1.0f, 2.0f, 7.0f), grid, table), 1);
    EXPECT_EQ(table.placed_x[0], c.placed[0]);
    EXPECT_EQ(table.placed_y[0], c.placed[1]);
    EXPECT_EQ(table.placed_z[0], c.placed[2]);
  }
  for (const char* other : {"XY", "x-", "zx", "yx"}) {
    SCOPED_TRACE(other);
    PointTable table = table_for(1);
    EXPECT_EQ(generate_disc_points(disc(1, 1.0f, other), grid, table), 0);
  }
}

TEST(DiscGrid, TruncationDefinesNaNAndOutOfRange) {
  EXPECT_EQ(detail::truncate_to_int32(std::nan("")), INT32_MIN);
  EXPECT_EQ(detail::truncate_to_int32(2147483648.0), INT32_MIN);
  EXPECT_EQ(detail::truncate_to_int32(-2147483649.0), INT32_MIN);
  EXPECT_EQ(detail::truncate_to_int32(2147483647.9), INT32_MAX);
  EXPECT_EQ(detail::truncate_to_int32(-2147483648.9), INT32_MIN);
  EXPECT_EQ(detail::truncate_to_int32(-2.9), -2);
}

}  // namespace
}  // namespace generator

namespace generator {
namespace {

// The fast sweep must give the literal sweep's table, entry by entry and bit by bit.
void expect_same_table(std::int32_t n, float d, const char* plane = "xy") {
  const InjectionParameters parameters = disc(n, d, plane, 0.25f, -3.0f, 1.5f);
  const DiscGrid grid = compute_disc_grid(n, d);
  PointTable fast = table_for(n), literal = table_for(n);
  const std::int64_t fast_count = generate_disc_points(parameters, grid, fast);
  const std::int64_t literal_count = test_support::generate_disc_points_literally(parameters, grid, literal);
  ASSERT_EQ(fast_count, literal_count) << "N=" << n << " D=" << d << " K=" << grid.trip_count;
  const auto bits = [](const PointColumn& column, std::int64_t j) { return std::bit_cast<std::uint32_t>(column[j]); };
  for (std::int64_t j = 0; j < fast_count; ++j) {
    ASSERT_EQ(bits(fast.origin_x, j), bits(literal.origin_x, j)) << "N=" << n << " D=" << d << " j=" << j;
    ASSERT_EQ(bits(fast.origin_y, j), bits(literal.origin_y, j)) << "N=" << n << " D=" << d << " j=" << j;
    ASSERT_EQ(bits(fast.origin_z, j), bits(literal.origin_z, j));
    ASSERT_EQ(bits(fast.placed_x, j), bits(literal.placed_x, j));
    ASSERT_EQ(bits(fast.placed_y, j), bits(literal.placed_y, j));
    ASSERT_EQ(bits(fast.placed_z, j), bits(literal.placed_z, j));
  }
}

TEST(FastSweep, MatchesTheLiteralSweepOnChosenCases) {
  const struct {
    std::int32_t n;
    float d;
  } cases[] = {
      {1, 1.0f},    {4, 1.0f},     {8, 1.0f},
      {100, 0.01f}, {1000, 0.1f},  {14, 250.0f},  // one row fewer than the block
      {100, 1e-5f}, {1000, 2e-6f},                // spacing at or below the edge tolerance: K > n
      {100, -1.0f}, {0, 1.0f},     {10, 0.0f},
      {3, 1e30f},   {7, 1e-38f},   {2, 3e-45f},
  };
  for (const auto& c : cases) {
    for (const char* plane : {"xy", "xz", "yz", "zz"}) expect_same_table(c.n, c.d, plane);
  }
}

TEST(FastSweep, MatchesTheLiteralSweepOnRandomDiscs) {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  int with_more_trips_than_rows = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const auto n = static_cast<std::int32_t>(next() % 3000);
    // Diameters over many decades, so that the tolerance and single-precision rounding matter.
    const double exponent = static_cast<double>(next() % 2000) / 100.0 - 12.0;
    const float d = static_cast<float>(std::pow(10.0, exponent) * (1.0 + static_cast<double>(next() % 1000) / 1000.0));
    const DiscGrid grid = compute_disc_grid(n, d);
    if (grid.trip_count > grid.row_count) ++with_more_trips_than_rows;
    // The literal sweep is quadratic in K: keep its cases affordable.
    if (grid.trip_count > 3000) continue;
    expect_same_table(n, d);
  }
  EXPECT_GT(with_more_trips_than_rows, 0);
}

TEST(FastSweep, TinySpacingStaysLinear) {
  // K reaches about 10^5 and 10^6 here; the literal sweep would take hours.
  for (float d : {1e-10f, 1e-11f}) {
    const DiscGrid grid = compute_disc_grid(100, d);
    EXPECT_GT(grid.trip_count, 50000);
    PointTable table = table_for(100);
    const std::int64_t count = generate_disc_points(disc(100, d), grid, table);
    EXPECT_GT(count, 0);
    EXPECT_LE(count, 200);
  }
}

}  // namespace
}  // namespace generator
