// The velocity of a file's particles, from its fields u, v and w: one vector for every point, or
// none.
#pragma once

#include <optional>
#include <string>

#include "injplot/measures/file_summary.h"

namespace injplot {

struct Velocity {
  Point components{};  // u, v, w
  // The components along the plane's across and up axes and its normal.
  double across = 0.0;
  double up = 0.0;
  double normal = 0.0;
};

// The velocity of every point of `file` in `plane`, when the file has fields named u, v and w
// (any letter case), each one value for every point; none otherwise.
std::optional<Velocity> constant_velocity(const FileSummary& file, const PlaneView& plane);

// True when the file has fields u, v and w whose values differ from point to point.
bool velocity_varies(const FileSummary& file);

// "along +x, in the plane of the points: the particles move along it, not through it", "along
// +z, through the plane", "at 45 degrees to the plane": the direction of `velocity` in words.
std::string velocity_direction(const Velocity& velocity, const PlaneView& plane);

}  // namespace injplot
