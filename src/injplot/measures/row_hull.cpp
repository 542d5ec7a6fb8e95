// The convex hull of points that come in rows, built as they come.
#include "injplot/measures/row_hull.h"

namespace injplot {
namespace {

double cross(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b) {
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

}  // namespace

void RowHull::add(const PlanePoint& p) {
  if (!lower_.empty() && lower_.back() == p) return;
  while (lower_.size() >= 2 && cross(lower_[lower_.size() - 2], lower_.back(), p) <= 0.0) lower_.pop_back();
  lower_.push_back(p);
  while (upper_.size() >= 2 && cross(upper_[upper_.size() - 2], upper_.back(), p) >= 0.0) upper_.pop_back();
  upper_.push_back(p);
}

std::vector<PlanePoint> RowHull::corners() const {
  std::vector<PlanePoint> corners(lower_);
  // The upper chain from right to left, without the two ends the lower chain holds already.
  for (std::size_t i = upper_.size(); i-- > 0;) {
    if (i + 1 == upper_.size() || i == 0) continue;
    corners.push_back(upper_[i]);
  }
  return corners;
}

}  // namespace injplot
