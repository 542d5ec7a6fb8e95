// Distinct positions of a file's points, and the orders in which they are taken one after another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "injplot/reading/geometry.h"

namespace injplot {

// A point and its mass flow as a record gives them (the mass is 0 where it is not finite).
struct PointMass {
  Point point;
  double mass;
  double diameter = 0.0;  // the particles' (0 where the file names none)
};

// The diameter as a key that orders and compares every value, NaN too (all NaNs alike, -0 as +0).
std::uint64_t diameter_key(double diameter);

// A position of the file and every point that stands there.
struct Position {
  Point point;              // -0 is written as +0
  double mass = 0.0;        // of every point at this position, added in the file's order
  std::uint32_t count = 0;  // points at this position (at most 2^32 - 1 are told apart)
  // Of those, the points with the diameter of an earlier point here: repeats, where the others
  // are a design's size classes, one stream of each diameter at the point.
  std::uint32_t same_diameter = 0;
};

// An order of positions: by the coordinate on axes[0], then axes[1], then axes[2]. injgen writes
// its points in rows along the plane's second axis, each row along the first: (y, x, z) for the
// xy plane, (z, x, y) for xz, (z, y, x) for yz.
struct AxisOrder {
  std::array<int, 3> axes{1, 0, 2};
  int primary() const { return axes[0]; }
  int secondary() const { return axes[1]; }
  int last() const { return axes[2]; }
  // True when `a` comes strictly before `b` (-0 equals +0).
  bool before(const Point& a, const Point& b) const;
};

// The order of rows of the plane `plane`: along its up axis, then its across axis, then its normal.
AxisOrder order_for(const PlaneView& plane);

// The order in which a file's first points come, so that the file can be measured as it is
// read: its primary axis is one whose coordinate never falls and does vary over `points` (the
// rows' axis, y before z before x where several do), its secondary axis the other that varies
// most (the columns'). None when no axis qualifies.
std::optional<AxisOrder> order_of(const std::vector<PointMass>& points);

// Gathers points whose primary coordinate never falls into distinct positions in the full
// order: each row (the points of one primary coordinate) is held until the next one starts, then
// sorted (it may come in several runs, as when a file's digits merge two rows of a grid into
// one) and its positions handed on. Memory is the largest row's points.
class RowSorter {
 public:
  using Take = std::function<void(const Position&)>;
  RowSorter(const AxisOrder& order, Take take) : order_(order), take_(std::move(take)) {}

  // Adds the next point; false, with nothing added, when its primary coordinate is below the
  // row's. Throws std::bad_alloc.
  bool add(const PointMass& point);
  // Hands on the last row: call once, after the last point.
  void finish();

 private:
  void end_row();

  AxisOrder order_;
  Take take_;
  std::vector<PointMass> row_;
  std::vector<std::size_t> runs_;         // where the row's sorted runs start
  std::vector<std::uint64_t> diameters_;  // of one position, to tell its repeats
};

}  // namespace injplot
