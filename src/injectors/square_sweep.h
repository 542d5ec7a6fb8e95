// The square grid of a disc or an annulus, by the parameter file's grid rule: the spacing
// from the number of points and the area, a block of single-precision sweep coordinates about
// the centre, and the positions strictly inside.
#pragma once

#include <cstdint>
#include <vector>

#include "injectors/shape_geometry.h"

namespace injectors {

struct SquareGrid {
  double spacing = 0;           // t
  std::int32_t row_count = 0;   // n = D / t, truncated
  double half_extent = 0;       // B = (n - 1) x t x 0.5
  float loop_end = 0;           // E = B + tolerance
  float step = 0;               // s = t
  float start = 0;              // S = -B
  std::int32_t trip_count = 0;  // K: rows and columns swept
};

// The spacing that puts about `points` positions in the disc of diameter `diameter`, and the
// block from it: for a disc exactly the parameter file's grid. An annulus takes the spacing
// of its area and the block of its outer diameter.
SquareGrid square_grid_for_points(std::int64_t points, const ShapeGeometry& shape);
// The block of a given spacing over the (outer) diameter.
SquareGrid square_grid_for_spacing(double spacing, const ShapeGeometry& shape);

// One swept row that holds points: its coordinate and its runs of accepted columns, indices
// into the columns; an annulus's hole splits a row into two runs, a disc's row has one.
struct SweptRun {
  float row = 0;
  std::int32_t first = 0, count = 0;
};

// The positions of the grid strictly inside the shape, row by row in increasing row
// coordinate and within a row in increasing column coordinate, as the parameter file's
// sweep stores them.
struct SweptPositions {
  std::vector<float> columns;  // the column coordinates that every row sweeps alike
  std::vector<SweptRun> runs;  // in sweep order
  std::int64_t count = 0;
};
SweptPositions sweep_square_grid(const SquareGrid& grid, const ShapeGeometry& shape);

}  // namespace injectors
