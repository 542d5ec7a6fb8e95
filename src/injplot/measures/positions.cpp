// Distinct positions of a file's points, and the orders in which they are taken one after another.
#include "injplot/measures/positions.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace injplot {

bool AxisOrder::before(const Point& a, const Point& b) const {
  for (int axis : axes) {
    if (a[axis] < b[axis]) return true;
    if (a[axis] > b[axis]) return false;
  }
  return false;
}

std::uint64_t diameter_key(double diameter) {
  if (std::isnan(diameter)) return ~std::uint64_t{0};
  return std::bit_cast<std::uint64_t>(diameter + 0.0);
}

AxisOrder order_for(const PlaneView& plane) { return AxisOrder{{plane.vertical, plane.horizontal, plane.normal}}; }

std::optional<AxisOrder> order_of(const std::vector<PointMass>& points) {
  Extents extents;
  std::array<bool, 3> rising{true, true, true};
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      extents[axis].add(points[i].point[axis]);
      if (i > 0 && points[i].point[axis] < points[i - 1].point[axis]) rising[axis] = false;
    }
  }
  for (int primary : {1, 2, 0}) {
    if (!rising[primary] || extents[primary].constant()) continue;
    const int first = primary == 0 ? 1 : 0;
    const int second = 3 - primary - first;
    const bool swap = extents[second].extent() > extents[first].extent();
    return AxisOrder{{primary, swap ? second : first, swap ? first : second}};
  }
  return std::nullopt;
}

bool RowSorter::add(const PointMass& point) {
  if (!row_.empty()) {
    const double row = row_.back().point[order_.primary()];
    const double next = point.point[order_.primary()];
    if (next < row) return false;
    if (next != row) {
      end_row();
    } else if (order_.before(point.point, row_.back().point)) {
      runs_.push_back(row_.size());  // a new run of the row begins
    }
  }
  row_.push_back(point);
  return true;
}

void RowSorter::end_row() {
  // Step 1: the row's runs merged pairwise, so that a row of k runs costs log k passes. Merging
  // is stable: the points of one position stay in the order they came.
  const auto by_order = [this](const PointMass& a, const PointMass& b) { return order_.before(a.point, b.point); };
  const auto at = [this](std::size_t i) { return row_.begin() + static_cast<std::ptrdiff_t>(i); };
  std::vector<std::size_t> bounds{0};  // run k spans bounds[k] to bounds[k + 1]
  bounds.insert(bounds.end(), runs_.begin(), runs_.end());
  bounds.push_back(row_.size());
  while (bounds.size() > 2) {
    std::vector<std::size_t> merged{0};
    for (std::size_t k = 0; k + 2 < bounds.size(); k += 2) {
      std::inplace_merge(at(bounds[k]), at(bounds[k + 1]), at(bounds[k + 2]), by_order);
      merged.push_back(bounds[k + 2]);
    }
    if (bounds.size() % 2 == 0) merged.push_back(bounds.back());  // an odd run left over
    bounds.swap(merged);
  }
  runs_.clear();
  // Step 2: equal points now stand together: each run of them is one position.
  for (std::size_t i = 0; i < row_.size();) {
    Position position;
    position.point = row_[i].point;
    for (double& coordinate : position.point) coordinate += 0.0;  // -0 becomes +0
    std::uint64_t count = 0;
    diameters_.clear();
    for (; i < row_.size() && row_[i].point == position.point; ++i) {
      position.mass += row_[i].mass;
      diameters_.push_back(diameter_key(row_[i].diameter));
      ++count;
    }
    position.count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 0xFFFFFFFF));
    std::sort(diameters_.begin(), diameters_.end());
    const auto distinct =
        static_cast<std::uint64_t>(std::unique(diameters_.begin(), diameters_.end()) - diameters_.begin());
    position.same_diameter = static_cast<std::uint32_t>(std::min<std::uint64_t>(count - distinct, 0xFFFFFFFF));
    take_(position);
  }
  row_.clear();
}

void RowSorter::finish() {
  if (!row_.empty()) end_row();
}

}  // namespace injplot
