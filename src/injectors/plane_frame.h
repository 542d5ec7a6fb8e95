// The plane of an injector: its unit normal and the two in-plane axes its points are laid on.
#pragma once

#include <optional>

#include "design/design.h"

namespace injectors {

// A frame whose in-plane axes run along coordinate axes: positions are placed component by
// component, as a parameter file's points are.
struct AxisFrame {
  int first_axis = 0, second_axis = 1, normal_axis = 2;  // 0 x, 1 y, 2 z
  double first_sign = 1, second_sign = 1;
};

struct PlaneFrame {
  design::Vector normal{};  // unit, with the sense the design gives it
  design::Vector first{};   // unit, in the plane: the direction of a rectangle's width and the grid's rows
  design::Vector second{};  // unit, in the plane, across the first
  std::optional<AxisFrame> axes;
};

// The frame of a plane facing `normal` (not zero). The first axis is `width_along` laid into
// the plane (its part along the normal dropped; it must not be parallel to the normal), or by
// default: for a normal along a coordinate axis, the first axis of that plane as a parameter
// file has it (x for xy and xz, y for yz); for any other normal, the coordinate axis least
// aligned with it (x first, then y, on a tie), laid into the plane. The second axis is the
// frame's normal crossed with the first. The frame's normal is the design's, except that a
// normal along a coordinate axis turns the frame as the parameter file's plane turns whatever
// its sense (about +z in xy, -y in xz, +x in yz): x then y, x then z, y then z, or that frame
// turned in the plane by width_along.
PlaneFrame plane_frame(const design::Vector& normal, const std::optional<design::Vector>& width_along);

}  // namespace injectors
