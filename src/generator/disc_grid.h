// The square grid laid over the disc, and the grid positions strictly inside it.
#pragma once

#include <cstdint>

#include "generator/injection_parameters.h"
#include "generator/point_table.h"

namespace generator {

struct DiscGrid {
  double spacing = 0;           // t = D / sqrt(N * 4/pi)
  std::int32_t row_count = 0;   // n = D / t, truncated
  double half_extent = 0;       // B = (n - 1) * t * 0.5
  float loop_end = 0;           // E = B + tolerance
  float step = 0;               // s = t
  float start = 0;              // S = -B
  std::int32_t trip_count = 0;  // K = ((E - S) + s) / s, truncated: rows and columns swept
};

// Derives the grid for `desired_points` points in a disc of diameter `disc_diameter`. A
// negative `desired_points` has no square root: the run ends with the math report.
DiscGrid compute_disc_grid(std::int32_t desired_points, float disc_diameter);

// The rows and columns of the K x K sweep of grid positions that hold positions strictly inside
// the disc: its layout, which gives the positions in sweep order without storing them. Nothing
// for a plane code other than "xy", "xz" and "yz". Throws std::bad_alloc when its memory cannot
// be had.
SweepLayout lay_out_disc(const InjectionParameters& parameters, const DiscGrid& grid);

// The positions a layout holds.
std::int64_t point_count(const SweepLayout& layout);

// Sweeps the K x K block of grid positions row by row and stores every position strictly
// inside the disc into `table`, placed about the centre and about the origin, and the rows and
// columns it found them in into the table's layout. Returns the number of stored points. A
// plane code other than "xy", "xz" and "yz" stores nothing. When the layout's memory cannot
// be had, the run ends with ErrorNumber::out_of_memory.
std::int64_t generate_disc_points(const InjectionParameters& parameters, const DiscGrid& grid, PointTable& table);

namespace detail {

// Conversion to a 32-bit integer by truncation; NaN and values outside the range give
// -2147483648.
std::int32_t truncate_to_int32(double value);

}  // namespace detail
}  // namespace generator
