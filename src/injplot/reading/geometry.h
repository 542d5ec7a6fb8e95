// Points, coordinate ranges and the plane in which a set of points is drawn.
#pragma once

#include <array>
#include <limits>

namespace injplot {

using Point = std::array<double, 3>;  // x, y, z

// The values one field or coordinate takes; empty until the first value is added.
struct Range {
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();

  void add(double value) {
    if (value < min) min = value;
    if (value > max) max = value;
  }
  void add(const Range& other) {
    if (other.min < min) min = other.min;
    if (other.max > max) max = other.max;
  }
  bool empty() const { return min > max; }
  bool constant() const { return min == max; }
  double extent() const { return empty() ? 0.0 : max - min; }
};

using Extents = std::array<Range, 3>;

// The two axes a set of points is drawn on, and the third. `in_plane` says every point has
// the same coordinate on `normal`; otherwise the points are projected along it.
struct PlaneView {
  int horizontal = 0;
  int vertical = 1;
  int normal = 2;
  bool in_plane = true;
};

// The plane of points with these extents. The normal is an axis on which every point has the
// same value, z before y before x when several have (points on a line, or a single point);
// when none has, the points are projected along the axis of least spread onto the other two.
// Across and up follow the axes' order: x-y, x-z, y-z.
PlaneView plane_of(const Extents& extents);

inline char axis_name(int axis) { return static_cast<char>('x' + axis); }

}  // namespace injplot
