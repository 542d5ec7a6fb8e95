// The gaps between the columns of a set of positions along one axis: how evenly a grid is laid.
#include "injplot/measures/grid_gaps.h"

#include <algorithm>
#include <vector>

namespace injplot {

double AxisGaps::deviation() const {
  if (columns < 3 || !(median > 0.0)) return 0.0;
  return std::max(largest - median, median - smallest) / median;
}

AxisGaps measure_gaps(const DistinctPositions& positions, int axis, int other) {
  AxisGaps gaps;
  gaps.axis = axis;
  if (positions.size() == 0) return gaps;
  std::vector<double> values;
  values.reserve(positions.size());
  Range others;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    values.push_back(positions[i].point[axis]);
    others.add(positions[i].point[other]);
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  gaps.columns = values.size();
  gaps.first = values.front();
  gaps.last = values.back();
  gaps.grid = gaps.columns >= 3 && (2 * gaps.columns <= positions.size() || others.constant());
  if (gaps.columns < 2) return gaps;

  // The gaps replace the values they come from, in place.
  for (std::size_t i = 0; i + 1 < values.size(); ++i) values[i] = values[i + 1] - values[i];
  values.pop_back();
  const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
  gaps.smallest = *smallest;
  gaps.largest = *largest;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
  std::nth_element(values.begin(), middle, values.end());
  gaps.median = *middle;
  return gaps;
}

}  // namespace injplot
