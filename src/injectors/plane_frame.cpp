// The plane of an injector: its unit normal and the two in-plane axes its points are laid on.
#include "injectors/plane_frame.h"

#include <algorithm>
#include <cmath>

namespace injectors {
namespace {

using design::Vector;

double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The vector made of unit length; scaled by its largest component first, so that no square
// overflows or vanishes on the way.
Vector unit(const Vector& v) {
  const double largest = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
  const Vector scaled{v[0] / largest, v[1] / largest, v[2] / largest};
  const double length = std::sqrt(dot(scaled, scaled));
  return {scaled[0] / length, scaled[1] / length, scaled[2] / length};
}

// The axis a vector runs along when two of its components are zero; none otherwise.
std::optional<int> axis_of(const Vector& v) {
  int zeros = 0, axis = 0;
  for (int i = 0; i < 3; ++i) {
    if (v[static_cast<std::size_t>(i)] == 0) {
      ++zeros;
    } else {
      axis = i;
    }
  }
  if (zeros != 2) return std::nullopt;
  return axis;
}

Vector axis_vector(int axis, double sign = 1) {
  Vector v{0, 0, 0};
  v[static_cast<std::size_t>(axis)] = sign;
  return v;
}

}  // namespace

PlaneFrame plane_frame(const Vector& normal, const std::optional<Vector>& width_along) {
  PlaneFrame frame;
  frame.normal = unit(normal);
  // The normal the in-plane axes turn about: for an axis normal, that of the parameter file's
  // plane whatever the design's sense (x then y about +z, x then z about -y, y then z about +x),
  // so that the frame is the plane's own.
  Vector turning = frame.normal;
  Vector first;
  const std::optional<int> normal_axis = axis_of(normal);
  if (normal_axis) {
    constexpr int plane_first[] = {1, 0, 0};
    constexpr double turning_sense[] = {1, -1, 1};
    turning = axis_vector(*normal_axis, turning_sense[*normal_axis]);
    first = axis_vector(plane_first[*normal_axis]);
  } else {
    int least = 0;
    for (int i = 1; i < 3; ++i) {
      if (std::fabs(normal[static_cast<std::size_t>(i)]) < std::fabs(normal[static_cast<std::size_t>(least)])) {
        least = i;
      }
    }
    first = axis_vector(least);
  }
  if (width_along) first = *width_along;
  // The first axis laid into the plane: its part along the normal dropped.
  const double along_normal = dot(first, frame.normal);
  first = unit({first[0] - along_normal * frame.normal[0], first[1] - along_normal * frame.normal[1],
                first[2] - along_normal * frame.normal[2]});
  frame.first = first;
  frame.second = cross(turning, first);
  const std::optional<int> first_axis = axis_of(frame.first);
  const std::optional<int> second_axis = axis_of(frame.second);
  if (normal_axis && first_axis && second_axis) {
    const auto a = static_cast<std::size_t>(*first_axis), b = static_cast<std::size_t>(*second_axis);
    frame.axes = AxisFrame{*first_axis, *second_axis, *normal_axis, frame.first[a], frame.second[b]};
  }
  return frame;
}

}  // namespace injectors
