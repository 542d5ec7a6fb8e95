// The density view of a file: the plane cut into square cells, each with the mass flow of its
// points over the part of its area they cover.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "injplot/measures/file_summary.h"
#include "injplot/reading/geometry.h"

namespace injplot {

// Where the cells lie: cell (column, row) covers across from origin_across + column * side and
// up from origin_up + row * side, one side further each way; rows count upwards.
struct CellLayout {
  double origin_across = 0.0;
  double origin_up = 0.0;
  double side = 1.0;
  std::size_t columns = 1;
  std::size_t rows = 1;
  // When the points form an even grid of one spacing, cells follow it: each is this many of the
  // grid's columns wide, its edges half a spacing from the nearest columns, so that every cell
  // inside the pattern holds the same number of points. 0 when the cells follow no grid.
  std::size_t grid_columns = 0;
  bool uneven_grid = false;  // the grid's gaps are uneven: cells are whole median gaps wide
};

// The cells for `file`: at least `least` wide (in the file's units). When the points stand in
// columns and rows of one spacing (their mean spacing for an even grid, the median gap for an
// uneven one, in which uneven columns then show as stripes), a cell is a whole number of
// spacings wide and its edges lie between columns; otherwise it holds `points_per_cell` points
// on average over the points' box.
CellLayout cells_for(const FileSummary& file, double least, double points_per_cell);

// The area a position covers. In a grid it is its tile: from halfway to the column before it to
// halfway to the one after it, and alike between rows (at the grid's edge the gap on the inner
// side is taken on the outer side too), so that the tiles of a grid's points fill the pattern
// exactly and a cell cut by its rim counts only the part its points cover. Without a grid the
// points cover the part of each cell inside their convex hull.
struct DensityGrid {
  CellLayout cells;
  std::vector<double> mass;              // of each cell's points, row by row from the lowest
  std::vector<double> area;              // of each cell that its points cover
  std::vector<std::uint32_t> positions;  // distinct positions in each cell
  std::vector<std::uint32_t> points;     // points in each cell, repeated ones included
  std::vector<std::uint32_t> repeated;   // of those, points at a position an earlier one holds
  double nominal = 0.0;                  // the flux of the whole file: all its mass over all area covered
  // The mass flow per unit area of cell i over the part it covers (of points per unit area
  // without a mass flow field).
  double density(std::size_t i) const { return mass[i] / area[i]; }
  // How far cell i stands from the nominal flux, as a share of it: 0.05 for 5 % above.
  double deviation(std::size_t i) const { return density(i) / nominal - 1.0; }
  bool occupied(std::size_t i) const { return positions[i] > 0; }
  std::size_t occupied() const;
  std::size_t cells_with_repeats() const;
  // The largest |deviation| among the cells that hold points, and the one that all but a
  // hundredth of them stay within: what the colour scale must span.
  double largest_deviation() const;
  double typical_deviation() const;
};

// The positions of `file` gathered into `cells` (read again from the file when they are not
// held). Throws InputError (a file changed since), std::bad_alloc.
DensityGrid density_of(const FileSummary& file, const CellLayout& cells);

// The area of the rectangle [left, right] x [bottom, top] inside the convex polygon `corners`
// (counter-clockwise): a cell's covered part without a grid.
double area_inside(const std::vector<PlanePoint>& corners, double left, double right, double bottom, double top);

}  // namespace injplot
