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
// A point leaves along normal + a x outward + b x tangential, made unit: outward points away
// from the centre (on a rectangle, away from the centre line across the height), tangential is
// the normal crossed with it. The tilt a grows in proportion to r/R (R the outer radius) up to
// tan(cone) at the rim, so that every particle leaves along a line from one apex on the axis;
// across an annulus it goes from tan(cone_inner) at the inner rim to tan(cone) at the outer,
// cone_inner being by default the angle that keeps the one apex. The swirl b grows the same way
// up to tan(swirl), as a body turning whole.
class VelocityField {
 public:
  VelocityField(const design::Velocity& velocity, const ShapeGeometry& shape, const PlaneFrame& frame);

  // The same velocity at every point.
  bool uniform() const { return uniform_; }
  // The velocity at in-plane (q, m), and its part along the normal.
  void at(double q, double m, double velocity[3], double& normal_speed) const;

 private:
  ShapeGeometry shape_;
  PlaneFrame frame_;
  design::Profile profile_;
  double exponent_inverse_ = 0;  // 1/n of the power profile
  double gap_ = 0;               // an annulus's outer radius less its inner
  double peak_speed_ = 0;        // the profile's speed where it peaks, from the mean speed
  double tilt_ = 0;              // tan(cone): the tilt at the rim
  double inner_tilt_ = 0;        // tan(cone_inner): at an annulus's inner rim
  double turn_ = 0;              // tan(swirl): the swirl at the rim
  double handedness_ = 1;        // (first x second) . normal: +1, or -1 where an axis plane's frame turns the other way
  bool uniform_ = false;
  bool turned_ = false;  // a cone or a swirl turns the direction somewhere
  double constant_[3] = {0, 0, 0};
  double constant_normal_speed_ = 0;
};

}  // namespace injectors
