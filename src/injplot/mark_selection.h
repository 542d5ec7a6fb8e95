// Choosing the points a picture draws: all of them, or one per cell when there are too many.
#pragma once

#include <cstddef>
#include <vector>

#include "injplot/geometry.h"

namespace injplot {

struct MarkSelection {
  std::vector<Point> marks;  // points of the set, in the order they came
  bool decimated = false;
  double cell = 0.0;  // side of the square cells in the plane, when decimated
};

// Every point when there are at most `limit`. Otherwise the plane of `view` is cut into square
// cells, at most `limit` of them over the points' extent, and the first point of each cell
// that holds any stands for the cell: the drawing still shows where points are and where
// none are, which every k-th point of a regular grid would not (it draws stripes).
MarkSelection select_marks(const std::vector<Point>& points, const Extents& extents, const PlaneView& view,
                           std::size_t limit);

}  // namespace injplot
