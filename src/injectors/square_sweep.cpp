// The square grid of a disc or an annulus, by the parameter file's grid rule.
//
// Every operation is carried out in double precision; a value is rounded to single precision
// exactly where the parameter file's grid stores a single-precision quantity. The casts below
// mark those places. For a disc this is that grid, step for step, so that a design of it gives
// a parameter file's points bit for bit.
#include "injectors/square_sweep.h"

#include <algorithm>
#include <cmath>

namespace injectors {
namespace {

constexpr double four_over_pi = 1.2732395447351628;  // 0x3FF45F306DC9C883
// The edge tolerance is the single-precision value nearest to 1e-6, used widened.
constexpr double edge_tolerance = static_cast<double>(1e-6f);

// Conversion to a 32-bit integer by truncation; NaN and values outside the range give
// -2147483648.
std::int32_t truncate_to_int32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

float next_coordinate(float coordinate, double step) {
  return static_cast<float>(static_cast<double>(coordinate) + step);
}

float square_in_single(float m) { return static_cast<float>(static_cast<double>(m) * static_cast<double>(m)); }

// The distance of column q in a row whose square is `row_square`, as the grid forms it.
double distance(float q, float row_square) {
  return std::sqrt(static_cast<double>(q) * static_cast<double>(q) + static_cast<double>(row_square));
}

}  // namespace

SquareGrid square_grid_for_spacing(double spacing, const ShapeGeometry& shape) {
  SquareGrid grid;
  const double d = shape.diameter;
  // Steps 2 to 5 of the grid: positions across the diameter, half the block's width, and the
  // sweep's bounds, step and trip count.
  grid.spacing = spacing;
  grid.row_count = truncate_to_int32(d / grid.spacing);
  grid.half_extent = (static_cast<double>(grid.row_count) - 1.0) * grid.spacing * 0.5;
  grid.loop_end = static_cast<float>(grid.half_extent + edge_tolerance);
  grid.step = static_cast<float>(grid.spacing);
  grid.start = static_cast<float>(-grid.half_extent);
  const double span = static_cast<double>(grid.loop_end) - static_cast<double>(grid.start);
  grid.trip_count = truncate_to_int32((span + static_cast<double>(grid.step)) / static_cast<double>(grid.step));
  return grid;
}

SquareGrid square_grid_for_points(std::int64_t points, const ShapeGeometry& shape) {
  // Step 1: the spacing that puts about N positions in the area: D / sqrt(N x 4/pi) for a disc,
  // the same with the annulus's area for an annulus.
  const double area_factor = static_cast<double>(points) * four_over_pi;
  double spacing = static_cast<double>(shape.diameter) / std::sqrt(area_factor);
  if (shape.shape == design::Shape::annulus) {
    const double outer = shape.diameter, inner = shape.inner_diameter;
    spacing = std::sqrt((outer * outer - inner * inner) / area_factor);
  }
  return square_grid_for_spacing(spacing, shape);
}

SweptPositions sweep_square_grid(const SquareGrid& grid, const ShapeGeometry& shape) {
  // Why this gives exactly the positions of the K x K sweep:
  // 1. Rows and columns run through the same coordinates: both start at S and add s with
  //    single-precision rounding. They are computed once.
  // 2. The distance never falls as |Q| grows, so the columns a row accepts inside the outer
  //    rim are one run around the column nearest to zero, and those on or inside an inner rim
  //    are one run around it too; no column at or beyond the radius is ever accepted.
  // 3. The row square never falls as |M| grows: after the first row at or beyond zero whose
  //    column nearest zero is outside the rim, no row accepts anything.
  SweptPositions swept;
  const double radius = shape.radius();
  const bool hole = shape.shape == design::Shape::annulus;
  const double inner_radius = shape.inner_radius();
  if (grid.trip_count <= 0 || !(radius > 0)) return swept;
  const double step = grid.step;
  const std::int64_t trips = grid.trip_count;

  std::vector<float>& columns = swept.columns;
  for (float q = grid.start; static_cast<std::int64_t>(columns.size()) < trips && static_cast<double>(q) < radius;
       q = next_coordinate(q, step)) {
    columns.push_back(q);
  }
  if (columns.empty()) return swept;
  const auto magnitude_order = [](float a, float b) { return std::fabs(a) < std::fabs(b); };
  const auto nearest_zero = std::min_element(columns.begin(), columns.end(), magnitude_order);

  const auto add_run = [&](float m, std::vector<float>::const_iterator first, std::vector<float>::const_iterator last) {
    if (first == last) return;
    swept.runs.push_back(
        SweptRun{m, static_cast<std::int32_t>(first - columns.cbegin()), static_cast<std::int32_t>(last - first)});
    swept.count += last - first;
  };
  float m = grid.start;
  for (std::int64_t row = 0; row < trips; ++row, m = next_coordinate(m, step)) {
    const float row_square = square_in_single(m);
    const auto within_outer = [&](float q) { return radius > distance(q, row_square); };
    if (!within_outer(*nearest_zero)) {
      if (m >= 0) break;
      continue;
    }
    const std::vector<float>::const_iterator left = nearest_zero;
    const auto first = std::partition_point(columns.cbegin(), left, [&](float q) { return !within_outer(q); });
    const auto last = std::partition_point(left, columns.cend(), within_outer);
    const auto outside_hole = [&](float q) { return distance(q, row_square) > inner_radius; };
    if (!hole || outside_hole(*nearest_zero)) {
      add_run(m, first, last);
      continue;
    }
    const auto hole_first = std::partition_point(first, left, outside_hole);
    const auto hole_last = std::partition_point(left, last, [&](float q) { return !outside_hole(q); });
    add_run(m, first, hole_first);
    add_run(m, hole_last, last);
  }
  return swept;
}

}  // namespace injectors
