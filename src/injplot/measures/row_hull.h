// The convex hull of points that come in rows, built as they come.
#pragma once

#include <vector>

#include "injplot/measures/enclosing_circle.h"

namespace injplot {

// Andrew's monotone chain, one point at a time: the points must come sorted by their first
// coordinate, then their second. Of a row of points on one first coordinate only its two ends
// can be corners, so a caller gives those alone. Memory is the hull's corners.
class RowHull {
 public:
  void add(const PlanePoint& p);
  // The corners, counter-clockwise, without points on an edge; one or two for points on a line.
  std::vector<PlanePoint> corners() const;

 private:
  std::vector<PlanePoint> lower_;
  std::vector<PlanePoint> upper_;
};

}  // namespace injplot
