// The gaps between the columns of a set of positions along one axis: how evenly a grid is laid.
#include "injplot/measures/grid_gaps.h"

#include <algorithm>

namespace injplot {

double AxisGaps::deviation() const {
  // Two columns leave a single gap with nothing to compare it to; the negated test also keeps a
  // NaN median out of the division.
  if (columns < 3 || !(median > 0.0)) return 0.0;
  // Gaps of 0.9, 1.0 and 1.2 give max(0.2, 0.1) / 1.0 = 0.2.
  return std::max(largest - median, median - smallest) / median;
}

AxisGaps measure_gaps(const std::vector<double>& values, int axis, std::size_t positions, bool other_constant) {
  AxisGaps gaps;
  gaps.axis = axis;
  if (values.empty()) return gaps;
  gaps.columns = values.size();
  gaps.first = values.front();
  gaps.last = values.back();
  // Five columns need at least ten positions, unless other_constant holds.
  gaps.grid = gaps.columns >= 3 && (2 * gaps.columns <= positions || other_constant);
  if (gaps.columns < 2) return gaps;

  std::vector<double> between(values.size() - 1);
  for (std::size_t i = 0; i + 1 < values.size(); ++i) between[i] = values[i + 1] - values[i];
  const auto [smallest, largest] = std::minmax_element(between.begin(), between.end());
  gaps.smallest = *smallest;
  gaps.largest = *largest;
  // Four gaps give index 1, the second smallest.
  const auto middle = between.begin() + static_cast<std::ptrdiff_t>((between.size() - 1) / 2);
  // This reorders the gaps, so the values behind the smallest and largest iterators must be copied
  // out before it.
  std::nth_element(between.begin(), middle, between.end());
  gaps.median = *middle;
  return gaps;
}

}  // namespace injplot
