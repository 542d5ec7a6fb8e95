// The density view of a file: the plane cut into square cells, each with the mass flow of its
// points over the part of its area they cover.
#include "injplot/measures/density_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace injplot {
namespace {

// The last cell starts at or before `high`, so a point exactly there still has a cell: from 0 to
// 10 with a side of 2.5 the count is 4 + 1 = 5. A NaN count fails both comparisons and gives 1.
std::size_t cell_count(double low, double high, double side) {
  const double count = std::floor((high - low) / side) + 1.0;
  // The window bounds the count; this guards against a side lost in rounding.
  return count >= 1.0 && count <= 100000.0 ? static_cast<std::size_t>(count) : 1;
}

// Clamps to the cells there are: a value below the origin, or a NaN quotient, goes to cell 0, and
// one rounded past the end goes to the last cell, so the result is a valid index whenever `count`
// is at least 1.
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
  // The two spacings may differ by 1 % of the larger: 1.00 and 1.005 make one grid, 1.00 and 1.02
  // do not. The negated tests also turn NaN away.
  if (!(a > 0.0) || !(u > 0.0) || std::fabs(a - u) > 0.01 * std::max(a, u)) return 0.0;
  return a;
}

// The widths of the tiles of one axis's columns, found for values that mostly come in the
// columns' order (a row of a grid) by a hint that moves on from the last one.
class Tiles {
 public:
  // Holds a reference, so `columns` must outlive this object; width() reads columns_[1] for the
  // first column and therefore needs at least two.
  explicit Tiles(const std::vector<double>& columns) : columns_(columns) {}
  double width(double value) {
    if (hint_ + 1 < columns_.size() && columns_[hint_ + 1] == value) {
      ++hint_;  // the next column of a row
    } else if (!(hint_ < columns_.size() && columns_[hint_] == value)) {
      // Reached on a jump, such as the return to the first column when a new row starts; a value
      // past the last column takes the last one's tile.
      hint_ = static_cast<std::size_t>(std::lower_bound(columns_.begin(), columns_.end(), value) - columns_.begin());
      if (hint_ == columns_.size()) hint_ = columns_.size() - 1;
    }
    const std::size_t i = hint_;
    const std::size_t n = columns_.size();
    // Half the gap on each side, with the inner gap used twice at the ends: columns 0, 1, 3 get
    // widths 1, 1.5 and 2.
    const double before = i > 0 ? columns_[i] - columns_[i - 1] : columns_[1] - columns_[0];
    const double after = i + 1 < n ? columns_[i + 1] - columns_[i] : columns_[n - 1] - columns_[n - 2];
    return before / 2.0 + after / 2.0;
  }

 private:
  const std::vector<double>& columns_;
  std::size_t hint_ = 0;
};

// Positive when b lies to the left of the line from o to a, zero when the three are on one line.
double cross(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b) {
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

}  // namespace

CellLayout cells_for(const FileSummary& file, double least, double points_per_cell) {
  CellLayout cells;
  const Range& across = file.extents[file.plane.horizontal];
  const Range& up = file.extents[file.plane.vertical];
  const double spacing = grid_spacing(file.gaps[0], file.gaps[1]);
  if (spacing > 0.0) {
    // Rounded up so that the side is not below `least`: 2.5 over a spacing of 1 gives 3 columns
    // and a side of 3.
    const double wide = std::ceil(least / spacing);
    cells.grid_columns = wide >= 1.0 && wide < 1e6 ? static_cast<std::size_t>(wide) : 1;
    cells.side = static_cast<double>(cells.grid_columns) * spacing;
    const double up_spacing = file.gaps[1].even() ? file.gaps[1].mean() : file.gaps[1].median;
    // With a spacing of 1, a first column at 0 and three columns to a cell, the first cell runs
    // from -0.5 to 2.5 and holds columns 0, 1 and 2, none of them on an edge where rounding could
    // move it.
    cells.origin_across = file.gaps[0].first - spacing / 2.0;
    cells.origin_up = file.gaps[1].first - up_spacing / 2.0;
    cells.uneven_grid = !file.gaps[0].even() || !file.gaps[1].even();
  } else {
    const double area = across.extent() * up.extent();
    // The area that holds `points_per_cell` positions on average, as a square: 400 positions over
    // 10 by 10 at 4 per cell give a side of 1. Points on a line across or up have no box area, so
    // the side falls back to `least`.
    const double per_cell = std::sqrt(points_per_cell * area / static_cast<double>(file.positions));
    cells.side = std::isfinite(per_cell) && per_cell > least ? per_cell : least;
    cells.origin_across = across.min;
    cells.origin_up = up.min;
  }
  // Counted last, because the origin and the side must be settled first.
  cells.columns = cell_count(cells.origin_across, across.max, cells.side);
  cells.rows = cell_count(cells.origin_up, up.max, cells.side);
  return cells;
}

double area_inside(const std::vector<PlanePoint>& corners, double left, double right, double bottom, double top) {
  // Sutherland and Hodgman: the rectangle clipped by each edge of the convex polygon in turn.
  std::vector<PlanePoint> shape{{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  std::vector<PlanePoint> clipped;
  // Inside is to the left of every edge, hence the counter-clockwise order. With two corners the
  // second edge runs back along the first and leaves no area; with one corner every cross product
  // is 0 and nothing is cut.
  for (std::size_t e = 0; e < corners.size() && !shape.empty(); ++e) {
    const PlanePoint& a = corners[e];
    const PlanePoint& b = corners[(e + 1) % corners.size()];
    clipped.clear();
    for (std::size_t k = 0; k < shape.size(); ++k) {
      const PlanePoint& p = shape[k];
      const PlanePoint& q = shape[(k + 1) % shape.size()];
      const double side_p = cross(a, b, p);
      const double side_q = cross(a, b, q);
      if (side_p >= 0.0) clipped.push_back(p);
      if ((side_p >= 0.0) != (side_q >= 0.0)) {
        // The signs differ here, so the divisor is not zero; sides of 2 and -1 put the crossing
        // 2/3 of the way from p to q.
        const double t = side_p / (side_p - side_q);
        clipped.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
      }
    }
    shape.swap(clipped);
  }
  double twice = 0.0;
  for (std::size_t k = 0; k < shape.size(); ++k) {
    const PlanePoint& p = shape[k];
    const PlanePoint& q = shape[(k + 1) % shape.size()];
    // The shoelace formula: the sum is twice the signed area, and stays 0 for a shape clipped
    // away.
    twice += p[0] * q[1] - q[0] * p[1];
  }
  return std::fabs(twice) / 2.0;
}

DensityGrid density_of(const FileSummary& file, const CellLayout& cells) {
  DensityGrid grid;
  grid.cells = cells;
  const std::size_t count = cells.columns * cells.rows;
  grid.mass.assign(count, 0.0);
  grid.area.assign(count, 0.0);
  grid.positions.assign(count, 0);
  grid.points.assign(count, 0);
  grid.repeated.assign(count, 0);
  const int across = file.plane.horizontal;
  const int up = file.plane.vertical;
  const bool tiled = cells.grid_columns > 0;
  Tiles across_tiles(file.columns[0]);
  Tiles up_tiles(file.columns[1]);
  // Added in 64 bits and capped, so that a huge count stays at the maximum instead of wrapping to
  // a small one.
  const auto saturated = [](std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{a} + b, 0xFFFFFFFF));
  };
  // Positions come in rows: a row's cell row and tile height are found once.
  double row_up = std::numeric_limits<double>::quiet_NaN();
  std::size_t row_base = 0;
  double row_tile = 0.0;
  for_each_position(file, [&](const Position& position) {
    const double a = position.point[across];
    const double u = position.point[up];
    // NaN equals nothing, so the first position always sets the row's values.
    if (!(u == row_up)) {
      row_up = u;
      row_base = cell_of(u, cells.origin_up, cells.side, cells.rows) * cells.columns;
      row_tile = tiled ? up_tiles.width(u) : 0.0;
    }
    const std::size_t cell = row_base + cell_of(a, cells.origin_across, cells.side, cells.columns);
    grid.mass[cell] += position.mass;
    // Added once per position whatever its count: repeated points raise the mass of a cell but not
    // its area, and so show as a higher flux.
    if (tiled) grid.area[cell] += across_tiles.width(a) * row_tile;
    ++grid.positions[cell];
    grid.points[cell] = saturated(grid.points[cell], position.count);
    grid.repeated[cell] = saturated(grid.repeated[cell], position.count - 1);
  });
  if (!tiled) {
    for (std::size_t row = 0; row < cells.rows; ++row) {
      for (std::size_t column = 0; column < cells.columns; ++column) {
        const std::size_t i = row * cells.columns + column;
        // An empty cell keeps area 0, so it does not dilute the nominal flux.
        if (grid.positions[i] == 0) continue;
        const double left = cells.origin_across + static_cast<double>(column) * cells.side;
        const double bottom = cells.origin_up + static_cast<double>(row) * cells.side;
        const double inside = area_inside(file.hull, left, left + cells.side, bottom, bottom + cells.side);
        // Points on a line cover no area: the cell is theirs whole.
        grid.area[i] = inside > 0.0 ? inside : cells.side * cells.side;
      }
    }
  }
  double mass = 0.0;
  double area = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    mass += grid.mass[i];
    area += grid.area[i];
  }
  // Weighted by area, not the mean of the cells' fluxes: masses 4 and 1 over areas 2 and 1 give
  // 5/3, not 1.5.
  grid.nominal = mass / area;
  return grid;
}

std::size_t DensityGrid::occupied() const {
  return static_cast<std::size_t>(
      std::count_if(positions.begin(), positions.end(), [](std::uint32_t p) { return p > 0; }));
}

std::size_t DensityGrid::cells_with_repeats() const {
  return static_cast<std::size_t>(
      std::count_if(repeated.begin(), repeated.end(), [](std::uint32_t r) { return r > 0; }));
}

double DensityGrid::largest_deviation() const {
  double largest = 0.0;
  for (std::size_t i = 0; i < mass.size(); ++i) {
    // An empty cell has neither mass nor area, and its deviation would be NaN.
    if (occupied(i)) largest = std::max(largest, std::fabs(deviation(i)));
  }
  return largest;
}

double DensityGrid::typical_deviation() const {
  std::vector<double> deviations;
  for (std::size_t i = 0; i < mass.size(); ++i) {
    if (occupied(i)) deviations.push_back(std::fabs(deviation(i)));
  }
  if (deviations.empty()) return 0.0;
  // The rank is rounded down: of 201 deviations it is index 198, with two ranked above it.
  // nth_element puts just that one in its sorted place, which is cheaper than a full sort.
  const auto at = deviations.begin() + static_cast<std::ptrdiff_t>((deviations.size() - 1) * 99 / 100);
  std::nth_element(deviations.begin(), at, deviations.end());
  return *at;
}

}  // namespace injplot
