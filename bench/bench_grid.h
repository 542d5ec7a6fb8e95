// A filled point table of the typical disc, shared by the benchmarks.
#pragma once

#include <cstdint>
#include <cstring>

#include "generator/disc_grid.h"
#include "generator/point_table.h"

namespace bench {

// Sets up one fixed disc, 0.01 across about (0.5, 0.5), and sweeps it into a point table. The
// parameters come first, the grid follows from the same point count and diameter, and the sweep
// fills the table from both, so the three agree.
inline generator::InjectionParameters typical_disc(std::int32_t points, const char* plane = "xy") {
  generator::InjectionParameters parameters;
  parameters.desired_points = points;
  // Exactly two characters are copied, with no terminating zero, so the argument must hold at
  // least two.
  std::memcpy(parameters.plane.text, plane, 2);
  parameters.plane_position = 0.0f;
  parameters.disc_diameter = 0.01f;
  parameters.centre_1 = 0.5f;
  parameters.centre_2 = 0.5f;
  parameters.u = 1.0f;
  parameters.diameter = 1.0e-5f;
  parameters.temperature = 300.0f;
  parameters.mass_flow = 1.0e-7f;
  return parameters;
}

struct FilledGrid {
  generator::InjectionParameters parameters;
  generator::DiscGrid grid;
  generator::PointTable table;
};

inline FilledGrid filled_grid(std::int32_t points, const char* plane = "xy") {
  FilledGrid filled{typical_disc(points, plane), {}, generator::allocate_point_table(points)};
  filled.grid = generator::compute_disc_grid(points, filled.parameters.disc_diameter);
  generator::generate_disc_points(filled.parameters, filled.grid, filled.table);
  return filled;
}

}  // namespace bench
