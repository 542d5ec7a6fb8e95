// The smallest distance between two points of a set, in O(n log n) time for every set.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "injplot/reading/geometry.h"

namespace injplot {

struct Spacing {
  std::optional<double> smallest;  // between two distinct positions; none below two of them
  std::size_t repeated = 0;        // points at a position an earlier point already holds
};

// Measures the set. The points are sorted and thinned to their distinct positions in place,
// which is why the caller hands them over.
Spacing measure_spacing(std::vector<Point>& points);

namespace detail {
// The same by comparing every pair: the yardstick for tests.
Spacing measure_spacing_by_all_pairs(std::vector<Point> points);
}  // namespace detail

}  // namespace injplot
