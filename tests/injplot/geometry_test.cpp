// The measures of a set of positions: distinct positions, the smallest circle, a grid's gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "injplot/measures/distinct_positions.h"
#include "injplot/measures/enclosing_circle.h"
#include "injplot/measures/grid_gaps.h"

namespace injplot {
namespace {

TEST(DistinctPositions, CountsEachPositionOnceWithItsPointsAndMass) {
  DistinctPositions positions;
  const Point points[] = {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {0.0, 0, 0}, {-0.0, 0, 0}, {4, 5, 6.5}};
  for (const Point& p : points) positions.add(p, 0.5);
  ASSERT_EQ(positions.size(), 4u);
  EXPECT_EQ(positions.points(), 7u);
  EXPECT_EQ(positions[0].point, (Point{1, 2, 3}));  // in the order of their first point
  EXPECT_EQ(positions[0].count, 3u);
  EXPECT_EQ(positions[0].mass, 1.5);
  EXPECT_EQ(positions[1].count, 1u);
  EXPECT_EQ(positions[2].count, 2u);  // -0 and +0 are one coordinate
  EXPECT_FALSE(std::signbit(positions[2].point[0]));
  EXPECT_EQ(positions[3].point, (Point{4, 5, 6.5}));
}

TEST(DistinctPositions, HoldsManyPositionsAcrossBlocksAndIndexGrowth) {
  DistinctPositions positions;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 100000; ++i) positions.add({i * 1e-3, (i % 7) * 1.0, 0.0}, 1.0);
  }
  positions.finish();
  ASSERT_EQ(positions.size(), 100000u);
  EXPECT_EQ(positions.points(), 200000u);
  for (std::size_t i : {0u, 32767u, 32768u, 99999u}) {
    EXPECT_EQ(positions[i].point[0], static_cast<double>(i) * 1e-3);
    EXPECT_EQ(positions[i].count, 2u);
  }
}

Circle circle_of(const std::vector<PlanePoint>& points) {
  return smallest_enclosing_circle(points.size(), [&](std::size_t i) { return points[i]; });
}

TEST(EnclosingCircle, KnownSets) {
  const struct {
    const char* what;
    std::vector<PlanePoint> points;
    PlanePoint centre;
    double radius;
  } cases[] = {
      {"one point", {{3, 4}}, {3, 4}, 0.0},
      {"two points", {{0, 0}, {2, 0}}, {1, 0}, 1.0},
      {"a line of points", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {1.5, 1.5}, std::sqrt(4.5)},
      {"an obtuse triangle: the circle on its longest side", {{0, 0}, {4, 0}, {2, 0.5}}, {2, 0}, 2.0},
      {"an equilateral triangle", {{0, 0}, {2, 0}, {1, std::sqrt(3.0)}}, {1, 1 / std::sqrt(3.0)}, 2 / std::sqrt(3.0)},
      {"a square with points inside", {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 1}, {0.5, 1.5}}, {1, 1}, std::sqrt(2.0)},
      {"repeated points", {{1, 1}, {1, 1}, {5, 1}, {5, 1}}, {3, 1}, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Circle circle = circle_of(c.points);
    EXPECT_NEAR(circle.centre[0], c.centre[0], 1e-12);
    EXPECT_NEAR(circle.centre[1], c.centre[1], 1e-12);
    EXPECT_NEAR(circle.radius, c.radius, 1e-12);
  }
}

// A filled disc of grid points and scattered clouds: the circle holds every point, and no
// smaller circle about any centre does (it touches two points across or three around it).
TEST(EnclosingCircle, HoldsEveryPointOfLargeSetsAndIsTight) {
  std::mt19937_64 random(7);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::vector<std::vector<PlanePoint>> sets(3);
  for (int i = -200; i <= 200; ++i) {
    for (int j = -200; j <= 200; ++j) {
      if (i * i + j * j < 200 * 200) sets[0].push_back({0.5 + i * 2.5e-5, 0.5 + j * 2.5e-5});
    }
  }
  for (int i = 0; i < 20000; ++i) sets[1].push_back({normal(random), 3.0 * normal(random)});
  for (int i = 0; i < 20000; ++i) sets[2].push_back({1e6 + normal(random), -1e6 + normal(random)});
  for (const auto& points : sets) {
    const Circle circle = circle_of(points);
    std::size_t on_rim = 0;
    for (const PlanePoint& p : points) {
      const double d = std::hypot(p[0] - circle.centre[0], p[1] - circle.centre[1]);
      EXPECT_LE(d, circle.radius * (1 + 1e-9));
      if (d >= circle.radius * (1 - 1e-9)) ++on_rim;
    }
    EXPECT_GE(on_rim, 2u);
  }
}

// The gaps of a grid's columns, and when a set of positions stands in columns at all.
TEST(GridGaps, EvenUnevenAndNoGrid) {
  const auto gaps_of = [](const std::vector<Point>& points) {
    DistinctPositions positions;
    for (const Point& p : points) positions.add(p, 1.0);
    return measure_gaps(positions, 0, 1);
  };
  const auto grid = [](const std::vector<double>& columns, int rows) {
    std::vector<Point> points;
    for (int j = 0; j < rows; ++j) {
      for (double x : columns) points.push_back({x, double(j), 0.0});
    }
    return points;
  };
  const struct {
    const char* what;
    std::vector<Point> points;
    std::size_t columns;
    double smallest, largest, median;
    bool is_grid, even;
  } cases[] = {
      {"even columns", grid({0.0, 1.0, 2.0, 3.0}, 3), 4, 1.0, 1.0, 1.0, true, true},
      {"within a tenth of the median", grid({0.0, 1.0, 2.09, 3.0, 4.0}, 3), 5, 0.91, 1.09, 1.0, true, true},
      {"2 and 3 apart, as 5 digits write 2.8", grid({0.0, 3.0, 6.0, 9.0, 11.0, 14.0}, 3), 6, 2.0, 3.0, 3.0, true,
       false},
      {"a line along the axis", grid({0.0, 1.0, 2.0, 4.0}, 1), 4, 1.0, 2.0, 1.0, true, false},
      {"two columns", grid({0.0, 1.0}, 5), 2, 1.0, 1.0, 1.0, false, false},
      {"scattered: every point a column of its own",
       {{0, 0, 0}, {0.3, 1, 0}, {1.1, 0.2, 0}, {1.5, 2, 0}},
       4,
       0.3,
       0.8,
       0.4,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AxisGaps gaps = gaps_of(c.points);
    EXPECT_EQ(gaps.columns, c.columns);
    EXPECT_NEAR(gaps.smallest, c.smallest, 1e-12);
    EXPECT_NEAR(gaps.largest, c.largest, 1e-12);
    EXPECT_NEAR(gaps.median, c.median, 1e-12);
    EXPECT_EQ(gaps.grid, c.is_grid);
    EXPECT_EQ(gaps.even(), c.even);
  }
}

}  // namespace
}  // namespace injplot
