// The smallest spacing between neighbours, against the comparison of every pair.
#include "injplot/measures/nearest_spacing.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "injplot/measures/nearest_sweep.h"

namespace injplot {
namespace {

std::vector<Point> regular_grid(int columns, int rows, double step, double z) {
  std::vector<Point> points;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) points.push_back({0.5 + i * step, 0.5 + j * step, z});
  }
  return points;
}

TEST(NearestSpacing, AgreesWithEveryPairOnAssortedSets) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  struct Case {
    const char* what;
    std::vector<Point> points;
  };
  std::vector<Case> cases;
  cases.push_back({"regular grid in xy", regular_grid(40, 30, 1e-3, 0.0)});
  {
    std::vector<Point> points;
    for (int i = 0; i < 1500; ++i) points.push_back({unit(random), unit(random), 0.25});
    cases.push_back({"uniform in a plane", points});
  }
  {
    std::vector<Point> points;
    for (int i = 0; i < 1500; ++i) points.push_back({unit(random), unit(random), unit(random)});
    cases.push_back({"uniform in a cube", points});
  }
  {
    // A tight cluster beside a wide scatter: the mean spacing misleads the first cell size.
    std::vector<Point> points;
    for (int i = 0; i < 1000; ++i) points.push_back({unit(random) * 1e-6, unit(random) * 1e-6, 0.0});
    for (int i = 0; i < 500; ++i) points.push_back({unit(random) * 1e3, unit(random) * 1e3, 0.0});
    cases.push_back({"cluster and scatter", points});
  }
  {
    // Many points on one x: a sweep along x alone would compare them all.
    std::vector<Point> points;
    for (int i = 0; i < 1500; ++i) points.push_back({0.0, unit(random), unit(random) * 1e-3});
    points.push_back({100.0, 0.0, 0.0});
    cases.push_back({"a sheet and a far point", points});
  }
  {
    std::vector<Point> points;
    for (int i = 0; i < 1000; ++i) points.push_back({i * 0.37, 1.0, 2.0});
    points.push_back({500.0 * 0.37 + 1e-9, 1.0, 2.0});
    cases.push_back({"a line with one close pair", points});
  }
  {
    // Far apart in units of the spacing: more cells than a key can hold.
    std::vector<Point> points{{0.0, 0.0, 0.0}, {1e-12, 0.0, 0.0}, {1e9, 1e9, 0.0}, {-1e9, 5.0, 0.0}};
    cases.push_back({"spans beyond the cell key", points});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Spacing expected = detail::measure_spacing_by_all_pairs(c.points);
    std::vector<Point> points = c.points;
    const Spacing measured = measure_spacing(points);
    ASSERT_TRUE(measured.smallest.has_value());
    EXPECT_EQ(*measured.smallest, *expected.smallest);
    EXPECT_EQ(measured.repeated, expected.repeated);
    // The sweep, which takes the positions in an order as a file gives them, in each order.
    for (const AxisOrder order : {AxisOrder{{1, 0, 2}}, AxisOrder{{2, 0, 1}}, AxisOrder{{0, 2, 1}}}) {
      std::sort(points.begin(), points.end(), [&](const Point& a, const Point& b) { return order.before(a, b); });
      NearestSweep sweep(order);
      for (const Point& p : points) sweep.add(p);
      ASSERT_FALSE(sweep.gave_up());
      ASSERT_TRUE(sweep.smallest().has_value());
      EXPECT_EQ(*sweep.smallest(), *expected.smallest);
    }
  }
}

// Positions that the sweep cannot tell apart cheaply (a row whose points share the secondary
// coordinate and differ only in the last) make it give up rather than compare every pair.
TEST(NearestSpacing, TheSweepGivesUpWhereItWouldCompareEveryPair) {
  NearestSweep sweep(AxisOrder{{1, 0, 2}});
  for (int k = 0; k < 5000; ++k) sweep.add({0.0, 0.0, double(k)});
  EXPECT_TRUE(sweep.gave_up());
  EXPECT_FALSE(sweep.smallest().has_value());
}

TEST(NearestSpacing, RepeatedPositionsAreCountedApartFromTheSpacing) {
  std::vector<Point> points = regular_grid(10, 10, 0.5, 1.0);
  const std::vector<Point> copy = points;
  points.insert(points.end(), copy.begin(), copy.begin() + 7);  // seven positions twice
  points.push_back(copy[3]);                                    // and one three times
  const Spacing spacing = measure_spacing(points);
  EXPECT_EQ(spacing.repeated, 8u);
  ASSERT_TRUE(spacing.smallest.has_value());
  EXPECT_DOUBLE_EQ(*spacing.smallest, 0.5);
}

TEST(NearestSpacing, FewerThanTwoPositionsHaveNone) {
  std::vector<Point> none;
  EXPECT_FALSE(measure_spacing(none).smallest.has_value());
  std::vector<Point> one_position{{1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}};
  const Spacing spacing = measure_spacing(one_position);
  EXPECT_FALSE(spacing.smallest.has_value());
  EXPECT_EQ(spacing.repeated, 2u);
}

}  // namespace
}  // namespace injplot
