// The density view of a file: the plane cut into square cells, each with the mass flow of its points.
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

struct DensityGrid {
  CellLayout cells;
  std::vector<double> mass;            // of each cell's points, row by row from the lowest
  std::vector<std::uint32_t> points;   // distinct positions in each cell
  std::vector<std::uint8_t> repeated;  // 1 where a cell holds a position of several points
  // The mass flow per unit area of cell i (of points per unit area without a mass flow field).
  double density(std::size_t i) const { return mass[i] / cells.side / cells.side; }
  // The largest and the smallest density among the cells that hold points.
  double highest() const;
  double lowest() const;
  std::size_t occupied() const;
  std::size_t repeated_cells() const;
};

// The positions of `file` gathered into `cells`. Throws std::bad_alloc.
DensityGrid density_of(const FileSummary& file, const CellLayout& cells);

}  // namespace injplot
