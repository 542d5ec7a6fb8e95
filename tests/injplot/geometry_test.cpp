// The measures of a set of positions: distinct positions, the smallest circle, a grid's gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <algorithm>
#include <map>
#include <set>

#include "injplot/measures/distinct_values.h"
#include "injplot/measures/enclosing_circle.h"
#include "injplot/measures/grid_gaps.h"
#include "injplot/measures/position_store.h"
#include "injplot/measures/positions.h"

namespace injplot {
namespace {

// The positions of points as a plain model counts them: each distinct point once, with its
// count and the sum of its masses in the order they came.
std::map<Point, std::pair<std::uint32_t, double>> model_positions(const std::vector<PointMass>& points) {
  std::map<Point, std::pair<std::uint32_t, double>> model;
  for (const PointMass& p : points) {
    Point key = p.point;
    for (double& c : key) c += 0.0;
    auto& [count, mass] = model[key];
    ++count;
    mass += p.mass;
  }
  return model;
}

// Points in rows of rising y, each row in runs of rising x that restart (as when 5 digits merge
// two rows of a grid into one), with repeats, -0 beside +0 and masses of every size; or the same
// points shuffled.
std::vector<PointMass> rows_in_runs(std::mt19937_64& random, bool shuffled) {
  std::vector<PointMass> points;
  std::uniform_int_distribution<int> runs(1, 4);
  std::uniform_real_distribution<double> mass(0.0, 1.0);
  for (int row = -20; row <= 20; ++row) {
    const int count = runs(random);
    for (int run = 0; run < count; ++run) {
      for (int column = -30 + run; column <= 30; column += 1 + run) {
        const double x = column == 0 ? (run % 2 ? -0.0 : 0.0) : column * 0.25;
        points.push_back({{x, row * 0.5, 3.0}, mass(random) * std::pow(10.0, column % 7)});
      }
    }
  }
  if (shuffled) std::shuffle(points.begin(), points.end(), random);
  return points;
}

void expect_as_model(const std::vector<Position>& positions, const std::vector<PointMass>& points) {
  const auto model = model_positions(points);
  ASSERT_EQ(positions.size(), model.size());
  std::size_t i = 0;
  for (const auto& [point, counted] : model) {
    const Position& position = positions[i++];
    EXPECT_EQ(position.point, point);
    if (position.point[0] == 0.0) {
      EXPECT_FALSE(std::signbit(position.point[0]));  // -0 is +0
    }
    EXPECT_EQ(position.count, counted.first);
    // The same sum up to its rounding: the model adds in the points' order too, but the store
    // may add in batches.
    EXPECT_NEAR(position.mass, counted.second, 1e-12 * counted.second);
  }
}

TEST(Positions, RowsInRunsAreSortedIntoDistinctPositions) {
  std::mt19937_64 random(11);
  const std::vector<PointMass> points = rows_in_runs(random, false);
  const AxisOrder order{{1, 0, 2}};
  std::vector<Position> positions;
  RowSorter rows(order, [&](const Position& position) { positions.push_back(position); });
  for (const PointMass& point : points) ASSERT_TRUE(rows.add(point));
  rows.finish();
  // The model's order is the point's (x, y, z); the rows' is (y, x, z).
  std::sort(positions.begin(), positions.end(), [](const Position& a, const Position& b) { return a.point < b.point; });
  expect_as_model(positions, points);
  // A point below its row is refused, and nothing of it is taken.
  RowSorter strict(order, [](const Position&) {});
  EXPECT_TRUE(strict.add({{0, 1, 0}, 1}));
  EXPECT_FALSE(strict.add({{5, 0.5, 0}, 1}));
}

TEST(Positions, TheStoreTakesPointsInAnyOrder) {
  std::mt19937_64 random(12);
  std::vector<PointMass> points = rows_in_runs(random, true);
  // Enough points for the store to merge several times on the way.
  for (int copy = 0; copy < 3; ++copy) {
    const std::size_t size = points.size();
    for (std::size_t i = 0; i < size; ++i)
      points.push_back({{points[i].point[0] + 100.0 * copy, points[i].point[1], 3.0}, 1.0});
  }
  PositionStore store;
  for (const PointMass& point : points) store.add(point);
  expect_as_model(store.take(AxisOrder{{0, 1, 2}}), points);
}

// The order a file's first points come in: rows along the axis that never falls and varies.
TEST(Positions, TheOrderOfAFilesFirstPoints) {
  const auto order = [](const std::vector<Point>& points) {
    std::vector<PointMass> with_mass;
    for (const Point& p : points) with_mass.push_back({p, 1.0});
    const std::optional<AxisOrder> found = order_of(with_mass);
    return found ? found->axes : std::array<int, 3>{-1, -1, -1};
  };
  using Axes = std::array<int, 3>;
  EXPECT_EQ(order({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {2, 1, 5}}), (Axes{1, 0, 2}));  // xy: rows along y
  EXPECT_EQ(order({{0, 5, 0}, {1, 5, 0}, {0, 5, 1}, {2, 5, 1}}), (Axes{2, 0, 1}));  // xz: rows along z
  EXPECT_EQ(order({{5, 0, 0}, {5, 1, 0}, {5, 0, 1}, {5, 2, 1}}), (Axes{2, 1, 0}));  // yz
  EXPECT_EQ(order({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 2, 0}}), (Axes{0, 1, 2}));  // columns along x
  EXPECT_EQ(order({{1, 1, 1}, {0, 0, 0}}), (Axes{-1, -1, -1}));                     // no order
  EXPECT_EQ(order({{1, 1, 1}, {1, 1, 1}}), (Axes{-1, -1, -1}));                     // one position
}

TEST(DistinctValues, EachValueOnceSortedInAnyOrder) {
  std::mt19937_64 random(13);
  std::uniform_int_distribution<int> value(-3000, 3000);
  DistinctValues values;
  std::set<double> model;
  for (int i = 0; i < 50000; ++i) {
    // Rows of a grid, then scattered values, then -0.
    const double v = i < 20000 ? (i % 4000) * 0.5 : i < 49999 ? value(random) * 0.25 : -0.0;
    values.add(v);
    model.insert(v + 0.0);
  }
  values.finish();
  EXPECT_EQ(values.values(), std::vector<double>(model.begin(), model.end()));
  EXPECT_FALSE(std::signbit(values.values()[std::distance(model.begin(), model.find(0.0))]));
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
    DistinctValues columns;
    Range others;
    std::set<Point> positions;
    for (const Point& p : points) {
      columns.add(p[0]);
      others.add(p[1]);
      positions.insert(p);
    }
    columns.finish();
    return measure_gaps(columns.values(), 0, positions.size(), others.constant());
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
