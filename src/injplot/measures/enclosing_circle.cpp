// The smallest circle that holds every point of a set in a plane: the outline of a pattern.
#include "injplot/measures/enclosing_circle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace injplot {
namespace {

double distance(const PlanePoint& a, const PlanePoint& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Halves of sums, so that points near the largest double give a finite centre.
PlanePoint midpoint(const PlanePoint& a, const PlanePoint& b) {
  return {a[0] / 2.0 + b[0] / 2.0, a[1] / 2.0 + b[1] / 2.0};
}

Circle circle_on(const PlanePoint& a, const PlanePoint& b) { return {midpoint(a, b), distance(a, b) / 2.0}; }

// The circle through three points; for three points on one line, the circle on the farthest two.
Circle circle_through(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c) {
  const double bx = b[0] - a[0], by = b[1] - a[1];
  const double cx = c[0] - a[0], cy = c[1] - a[1];
  const double d = 2.0 * (bx * cy - by * cx);
  const double b2 = bx * bx + by * by;
  const double c2 = cx * cx + cy * cy;
  if (d != 0.0) {
    const PlanePoint centre{a[0] + (cy * b2 - by * c2) / d, a[1] + (bx * c2 - cx * b2) / d};
    const double radius = std::max({distance(centre, a), distance(centre, b), distance(centre, c)});
    if (std::isfinite(radius)) return {centre, radius};
  }
  Circle widest = circle_on(a, b);
  for (const Circle& other : {circle_on(a, c), circle_on(b, c)}) {
    if (other.radius > widest.radius) widest = other;
  }
  return widest;
}

bool holds(const Circle& circle, const PlanePoint& p) {
  return distance(circle.centre, p) <= circle.radius * (1.0 + 1e-12) + 1e-300;
}

double cross(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b) {
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Andrew's monotone chain: the corners of the convex hull, from points sorted and distinct.
std::vector<PlanePoint> convex_hull(const std::vector<PlanePoint>& points) {
  if (points.size() < 3) return points;
  std::vector<PlanePoint> hull;
  const auto add = [&hull](const PlanePoint& p, std::size_t keep) {
    while (hull.size() >= keep + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0.0) hull.pop_back();
    hull.push_back(p);
  };
  for (const PlanePoint& p : points) add(p, 0);
  const std::size_t lower = hull.size() - 1;  // the upper chain keeps the lower one whole
  for (std::size_t i = points.size() - 1; i-- > 0;) add(points[i], lower);
  hull.pop_back();  // the first point, reached again
  return hull;
}

// The points that may be corners of the hull: all but those strictly inside the polygon of
// the extreme points across, up and along both diagonals (Akl and Toussaint).
std::vector<PlanePoint> hull_candidates(std::size_t count, const std::function<PlanePoint(std::size_t)>& point_at) {
  // In counter-clockwise order: largest x, x + y, y, y - x, then smallest x, x + y, y, y - x.
  const auto key = [](const PlanePoint& p, int direction) {
    switch (direction % 4) {
      case 0: return p[0];
      case 1: return p[0] / 2.0 + p[1] / 2.0;
      case 2: return p[1];
      default: return p[1] / 2.0 - p[0] / 2.0;
    }
  };
  std::array<PlanePoint, 8> corner;
  corner.fill(point_at(0));
  for (std::size_t i = 1; i < count; ++i) {
    const PlanePoint p = point_at(i);
    for (int d = 0; d < 8; ++d) {
      if (d < 4 ? key(p, d) > key(corner[d], d) : key(p, d) < key(corner[d], d)) corner[d] = p;
    }
  }
  std::vector<PlanePoint> candidates;
  for (std::size_t i = 0; i < count; ++i) {
    const PlanePoint p = point_at(i);
    bool inside = true;
    int edges = 0;
    for (int d = 0; d < 8 && inside; ++d) {
      const PlanePoint& a = corner[d];
      const PlanePoint& b = corner[(d + 1) % 8];
      if (a == b) continue;
      ++edges;
      inside = cross(a, b, p) > 0.0;
    }
    if (!inside || edges < 3) candidates.push_back(p);
  }
  return candidates;
}

}  // namespace

Circle smallest_enclosing_circle(std::size_t count, const std::function<PlanePoint(std::size_t)>& point_at) {
  // Step 1: only the corners of the hull can lie on the smallest circle. They are scaled by a
  // power of two (exactly) to at most 1 in size, so that no distance overflows.
  std::vector<PlanePoint> points = hull_candidates(count, point_at);
  double largest = 0.0;
  for (const PlanePoint& p : points) largest = std::max({largest, std::fabs(p[0]), std::fabs(p[1])});
  int exponent = 0;
  if (largest > 0.0 && std::isfinite(largest)) std::frexp(largest, &exponent);
  for (PlanePoint& p : points) p = {std::ldexp(p[0], -exponent), std::ldexp(p[1], -exponent)};
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  std::vector<PlanePoint> hull = convex_hull(points);
  points.clear();
  points.shrink_to_fit();

  // Step 2: a fixed shuffle (Fisher and Yates with a linear congruential generator of its own,
  // the same everywhere), which keeps Welzl's method linear in the expected case.
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  for (std::size_t i = hull.size(); i > 1; --i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    std::swap(hull[i - 1], hull[static_cast<std::size_t>((state >> 33) % i)]);
  }

  // Step 3: Welzl's method without recursion: each point outside the circle so far lies on the
  // circle of the points up to it.
  Circle circle{hull[0], 0.0};
  for (std::size_t i = 1; i < hull.size(); ++i) {
    if (holds(circle, hull[i])) continue;
    circle = {hull[i], 0.0};
    for (std::size_t j = 0; j < i; ++j) {
      if (holds(circle, hull[j])) continue;
      circle = circle_on(hull[i], hull[j]);
      for (std::size_t k = 0; k < j; ++k) {
        if (!holds(circle, hull[k])) circle = circle_through(hull[i], hull[j], hull[k]);
      }
    }
  }
  return {{std::ldexp(circle.centre[0], exponent), std::ldexp(circle.centre[1], exponent)},
          std::ldexp(circle.radius, exponent)};
}

}  // namespace injplot
