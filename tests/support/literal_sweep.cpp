// The point sweep exactly as it is defined, for comparison with the program's own.
#include "literal_sweep.h"

#include "generator/sweep_steps.h"

namespace test_support {

using namespace generator::detail;

std::int64_t generate_disc_points_literally(const generator::InjectionParameters& parameters,
                                            const generator::DiscGrid& grid, generator::PointTable& table) {
  // Cleared before the early return, so a grid without positions leaves an empty table and not the
  // previous points.
  table.count = 0;
  if (grid.trip_count <= 0) return 0;
  const Placement placement = placement_of(parameters);
  const double radius = static_cast<double>(parameters.disc_diameter) * halving_factor;
  const double step = grid.step;

  float m = grid.start;
  for (std::int32_t row = 0; row < grid.trip_count; ++row) {
    float q = static_cast<float>(-grid.half_extent);
    const float row_square = square_in_single(m);
    for (std::int32_t column = 0; column < grid.trip_count; ++column) {
      // With no plane the sweep still runs but stores nothing, so the result is 0.
      if (inside(radius, q, row_square) && placement.plane != Plane::none) store_point(table, placement, q, m);
      q = next_coordinate(q, step);
    }
    // Each coordinate is stepped from the one before, so single-precision rounding carries along
    // the sweep; working it out from the row index could move points across the disc's edge.
    m = next_coordinate(m, step);
  }
  return table.count;
}

}  // namespace test_support
