// The density view of a file: the plane cut into square cells, each with the mass flow of its points.
#include "injplot/measures/density_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace injplot {
namespace {

std::size_t cell_count(double low, double high, double side) {
  const double count = std::floor((high - low) / side) + 1.0;
  // The window bounds the count; this guards against a side lost in rounding.
  return count >= 1.0 && count <= 100000.0 ? static_cast<std::size_t>(count) : 1;
}

std::size_t cell_of(double value, double origin, double side, std::size_t count) {
  const double cell = std::floor((value - origin) / side);
  if (!(cell > 0.0)) return 0;
  return std::min(count - 1, static_cast<std::size_t>(cell));
}

// The one spacing of a grid's columns and rows, or 0 when the points stand in no such grid.
double grid_spacing(const AxisGaps& across, const AxisGaps& up) {
  if (!across.grid || !up.grid) return 0.0;
  const double a = across.even() ? across.mean() : across.median;
  const double u = up.even() ? up.mean() : up.median;
  if (!(a > 0.0) || !(u > 0.0) || std::fabs(a - u) > 0.01 * std::max(a, u)) return 0.0;
  return a;
}

}  // namespace

CellLayout cells_for(const FileSummary& file, double least, double points_per_cell) {
  CellLayout cells;
  const Range& across = file.extents[file.plane.horizontal];
  const Range& up = file.extents[file.plane.vertical];
  const double spacing = grid_spacing(file.gaps[0], file.gaps[1]);
  if (spacing > 0.0) {
    const double wide = std::ceil(least / spacing);
    cells.grid_columns = wide >= 1.0 && wide < 1e6 ? static_cast<std::size_t>(wide) : 1;
    cells.side = static_cast<double>(cells.grid_columns) * spacing;
    const double up_spacing = file.gaps[1].even() ? file.gaps[1].mean() : file.gaps[1].median;
    cells.origin_across = file.gaps[0].first - spacing / 2.0;
    cells.origin_up = file.gaps[1].first - up_spacing / 2.0;
    cells.uneven_grid = !file.gaps[0].even() || !file.gaps[1].even();
  } else {
    const double area = across.extent() * up.extent();
    const double per_cell = std::sqrt(points_per_cell * area / static_cast<double>(file.positions.size()));
    cells.side = std::isfinite(per_cell) && per_cell > least ? per_cell : least;
    cells.origin_across = across.min;
    cells.origin_up = up.min;
  }
  cells.columns = cell_count(cells.origin_across, across.max, cells.side);
  cells.rows = cell_count(cells.origin_up, up.max, cells.side);
  return cells;
}

DensityGrid density_of(const FileSummary& file, const CellLayout& cells) {
  DensityGrid grid;
  grid.cells = cells;
  const std::size_t count = cells.columns * cells.rows;
  grid.mass.assign(count, 0.0);
  grid.points.assign(count, 0);
  grid.repeated.assign(count, 0);
  const int across = file.plane.horizontal;
  const int up = file.plane.vertical;
  for (std::size_t i = 0; i < file.positions.size(); ++i) {
    const Position& position = file.positions[i];
    const std::size_t column = cell_of(position.point[across], cells.origin_across, cells.side, cells.columns);
    const std::size_t row = cell_of(position.point[up], cells.origin_up, cells.side, cells.rows);
    const std::size_t cell = row * cells.columns + column;
    grid.mass[cell] += position.mass;
    ++grid.points[cell];
    if (position.count > 1) grid.repeated[cell] = 1;
  }
  return grid;
}

double DensityGrid::highest() const {
  double highest = 0.0;
  for (std::size_t i = 0; i < mass.size(); ++i) {
    if (points[i] > 0) highest = std::max(highest, density(i));
  }
  return highest;
}

double DensityGrid::lowest() const {
  double lowest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < mass.size(); ++i) {
    if (points[i] > 0) lowest = std::min(lowest, density(i));
  }
  return std::isfinite(lowest) ? lowest : 0.0;
}

std::size_t DensityGrid::occupied() const {
  return static_cast<std::size_t>(std::count_if(points.begin(), points.end(), [](std::uint32_t p) { return p > 0; }));
}

std::size_t DensityGrid::repeated_cells() const {
  return static_cast<std::size_t>(std::count(repeated.begin(), repeated.end(), std::uint8_t{1}));
}

}  // namespace injplot
