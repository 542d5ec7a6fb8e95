// The particles' velocity at each point of an injector: one vector, or a speed along the
// normal spread by a profile and turned by a cone and a swirl.
#pragma once

#include "design/design.h"
#include "injectors/plane_frame.h"
#include "injectors/shape_geometry.h"

namespace injectors {

// How the shapes take a profile and its mean:
// - a disc: r/R from the centre; the mean is over the disc's area, so the laminar profile is
//   2U(1 - (r/R)^2) and the power profile U (n + 1)(2n + 1) / (2n^2) (1 - r/R)^(1/n);
// - a rectangle, a slot: the profile runs across its height, with |m| / (height / 2) for
//   r/R, and its mean is over the height: 1.5U(1 - (r/R)^2), and U (n + 1) / n (1 - r/R)^(1/n);
// - an annulus, a slot bent round: the profile runs across the gap, with the distance from the
//   mid radius over half the gap for r/R. The area of a thin ring grows with its radius, but
//   the profile is the same at equal distances either side of the mid radius, so its mean over
//   the annulus's area is its mean across the gap: the factors of the rectangle.
// The speed is the particles' speed; the cone and the swirl turn its direction, not its size.
// A point at (q, m) leaves along normal + tan(cone angle) x outward + tan(swirl angle) x
// tangential, made unit, where the outward direction points from the centre (from the centre
// line of a rectangle, across its height) and the tangential one is the normal crossed with
// it (anticlockwise seen from the side the flow goes to). The cone angle is cone x r/R on a
// disc and a rectangle, and goes from cone_inner to cone in proportion across an annulus's
// gap; the swirl angle is swirl x r/R, R the outer radius.
class VelocityField {
 public:
  VelocityField(const design::Velocity& velocity, const ShapeGeometry& shape, const PlaneFrame& frame);

  // The same velocity at every point.
  bool uniform() const { return uniform_; }
  // The velocity at in-plane (q, m), and its part along the normal.
  void at(double q, double m, double velocity[3], double& normal_speed) const;

 private:
  design::Velocity settings_;
  ShapeGeometry shape_;
  PlaneFrame frame_;
  bool uniform_ = false;
  double constant_[3] = {0, 0, 0};
  double constant_normal_speed_ = 0;
  double peak_ = 0;  // the profile's factor that gives the mean speed
  double cone_inner_ = 0;
};

}  // namespace injectors
