// The gaps between the columns of a set of positions along one axis: how evenly a grid is laid.
#pragma once

#include <cstddef>
#include <vector>

namespace injplot {

// How far a gap may stand from the median gap before the grid counts as uneven: a tenth.
inline constexpr double gap_tolerance = 0.10;

// The distinct values one coordinate takes (the columns along that axis) and the gaps between
// neighbouring ones.
struct AxisGaps {
  int axis = 0;
  std::size_t columns = 0;  // distinct values
  double first = 0.0;       // the smallest and largest value
  double last = 0.0;
  double smallest = 0.0;  // gaps; meaningful when columns >= 2
  double largest = 0.0;
  double median = 0.0;  // of the gaps, the lower middle one for an even count
  // The points stand in columns along this axis: at least three of them, with two positions
  // each on average, or all on one line along the axis (the other in-plane axis constant).
  bool grid = false;

  // (last - first) / (columns - 1): the spacing that fits every column of an even grid best.
  double mean() const { return columns >= 2 ? (last - first) / static_cast<double>(columns - 1) : 0.0; }
  // The largest gap's or the smallest gap's distance from the median, as a share of it.
  double deviation() const;
  // A grid whose every gap is within gap_tolerance of the median.
  bool even() const { return grid && !(deviation() > gap_tolerance); }
};

// The gaps along `axis` of `positions` distinct positions whose coordinate on that axis takes
// the sorted distinct `values`; `other_constant` says the other in-plane coordinate is the same
// for every position. Memory is 8 bytes a value while it runs. Throws std::bad_alloc.
AxisGaps measure_gaps(const std::vector<double>& values, int axis, std::size_t positions, bool other_constant);

}  // namespace injplot
