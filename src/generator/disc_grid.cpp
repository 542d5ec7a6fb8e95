// The square grid laid over the disc, and the grid positions strictly inside it.
//
// Every operation is carried out in double precision; a value is rounded to single precision
// exactly where a single-precision quantity is stored. The casts below mark those places.
#include "generator/disc_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "generator/sweep_steps.h"
#include "textio/run/run_end.h"

namespace generator {

using namespace detail;

namespace detail {

std::int32_t truncate_to_int32(double value) {
  // A C++ conversion of NaN or of an out-of-range value is undefined; the grid defines both.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace detail

namespace {

constexpr double four_over_pi = 1.2732395447351628;  // 0x3FF45F306DC9C883
// The edge tolerance is the single-precision value nearest to 1e-6, used widened.
constexpr double edge_tolerance = static_cast<double>(1e-6f);

}  // namespace

DiscGrid compute_disc_grid(std::int32_t desired_points, float disc_diameter) {
  DiscGrid grid;
  const double d = disc_diameter;

  // Step 1: the spacing that puts about N grid positions inside the disc.
  const double area_factor = static_cast<double>(desired_points) * four_over_pi;
  if (area_factor < 0) textio::end_with_math_report();
  grid.spacing = d / std::sqrt(area_factor);

  // Step 2: grid positions across the diameter.
  grid.row_count = detail::truncate_to_int32(d / grid.spacing);

  // Step 3: half the width of the square block. n - 1 is formed wider than 32 bits, so that
  // n = -2147483648 does not overflow.
  grid.half_extent = (static_cast<double>(grid.row_count) - 1.0) * grid.spacing * halving_factor;

  // Step 4: the sweep's bounds and step, stored in single precision.
  grid.loop_end = static_cast<float>(grid.half_extent + edge_tolerance);
  grid.step = static_cast<float>(grid.spacing);
  grid.start = static_cast<float>(-grid.half_extent);

  // Step 5: the number of rows and of columns that the sweep visits.
  const double span = static_cast<double>(grid.loop_end) - static_cast<double>(grid.start);
  grid.trip_count = detail::truncate_to_int32((span + static_cast<double>(grid.step)) / static_cast<double>(grid.step));
  return grid;
}

SweepLayout lay_out_disc(const InjectionParameters& parameters, const DiscGrid& grid) {
  // Why this gives exactly the positions of the K x K sweep, in its order:
  // 1. Rows and columns run through the same coordinates: both start at S and add s with
  //    single-precision rounding. They are computed once.
  // 2. Q * Q is exact in double, so the distance never falls as |Q| grows. The coordinates
  //    never fall either, so the accepted columns of a row are one contiguous run, around the
  //    column nearest to zero, and no column at or beyond the radius is ever accepted: the
  //    distance is at least |Q|.
  // 3. The row square never falls as |M| grows, so the rows that accept anything are
  //    contiguous too: after the first empty row at or beyond zero no row accepts anything.
  SweepLayout layout;
  const Placement placement = placement_of(parameters);
  const double radius = static_cast<double>(parameters.disc_diameter) * halving_factor;
  if (grid.trip_count <= 0 || placement.plane == Plane::none || !(radius > 0)) return layout;
  const double step = grid.step;
  const std::int64_t trips = grid.trip_count;

  // The column coordinates that may be accepted: those below the radius.
  std::vector<float>& columns = layout.columns;
  for (float q = grid.start; static_cast<std::int64_t>(columns.size()) < trips && static_cast<double>(q) < radius;
       q = next_coordinate(q, step)) {
    columns.push_back(q);
  }
  if (columns.empty()) return layout;
  const auto magnitude_order = [](float a, float b) { return std::fabs(a) < std::fabs(b); };
  const std::size_t nearest_zero =
      static_cast<std::size_t>(std::min_element(columns.begin(), columns.end(), magnitude_order) - columns.begin());

  float m = grid.start;
  for (std::int64_t row = 0; row < trips; ++row, m = next_coordinate(m, step)) {
    const float row_square = square_in_single(m);
    if (!inside(radius, columns[nearest_zero], row_square)) {
      if (m >= 0) break;
      continue;
    }
    // The run of accepted columns: the first accepted at or before the nearest-zero column,
    // the last accepted at or after it.
    const auto left = columns.begin() + static_cast<std::ptrdiff_t>(nearest_zero);
    const auto first =
        std::partition_point(columns.begin(), left, [&](float q) { return !inside(radius, q, row_square); });
    const auto last = std::partition_point(left, columns.end(), [&](float q) { return inside(radius, q, row_square); });
    layout.rows.push_back(SweptRow{m, first - columns.begin(), last - first});
  }
  return layout;
}

std::int64_t point_count(const SweepLayout& layout) {
  std::int64_t count = 0;
  for (const SweptRow& row : layout.rows) count += row.column_count;
  return count;
}

std::int64_t generate_disc_points(const InjectionParameters& parameters, const DiscGrid& grid, PointTable& table) {
  table.count = 0;
  try {
    table.layout = lay_out_disc(parameters, grid);
  } catch (const std::bad_alloc&) {
    // The layout's memory: a column coordinate or a row more than it could hold.
    textio::end_with_report(textio::ErrorNumber::out_of_memory);
  }
  const Placement placement = placement_of(parameters);
  for (const SweptRow& row : table.layout.rows) {
    const auto first = table.layout.columns.begin() + row.first_column;
    for (auto q = first; q != first + row.column_count; ++q) store_point(table, placement, *q, row.row_coordinate);
  }
  return table.count;
}

}  // namespace generator
