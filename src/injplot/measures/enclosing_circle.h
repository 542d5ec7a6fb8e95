// The smallest circle that holds every point of a set in a plane: the outline of a pattern.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

namespace injplot {

using PlanePoint = std::array<double, 2>;  // across, up

struct Circle {
  PlanePoint centre{};
  double radius = 0.0;
};

// The smallest circle holding every one of the `count` points (at least one) that `point_at`
// gives: Welzl's method on the corners of their convex hull, taken in a fixed shuffled order,
// so that the result is the same on every run and platform. A point counts as inside when it
// lies within a millionth of a millionth of the radius beyond the circle. Only the points
// outside the octagon of the extreme points in eight directions are held while it runs, a
// small share of a filled pattern. Throws std::bad_alloc.
Circle smallest_enclosing_circle(std::size_t count, const std::function<PlanePoint(std::size_t)>& point_at);

}  // namespace injplot
