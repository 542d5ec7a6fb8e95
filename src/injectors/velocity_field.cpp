// The particles' velocity at each point of an injector: one vector, or a speed along the
// normal spread by a profile and turned by a cone and a swirl.
#include "injectors/velocity_field.h"

#include <algorithm>
#include <cmath>

namespace injectors {
namespace {

using design::Profile;
using design::Shape;

// The factor by which the profile's shape is scaled so that its mean is the speed given.
double peak_factor(const design::Velocity& velocity, Shape shape) {
  const double n = velocity.exponent;
  const bool disc = shape == Shape::disc;
  switch (velocity.profile) {
    case Profile::uniform: return 1;
    case Profile::laminar: return disc ? 2 : 1.5;
    case Profile::power: return disc ? (n + 1) * (2 * n + 1) / (2 * n * n) : (n + 1) / n;
  }
  return 1;
}

}  // namespace

VelocityField::VelocityField(const design::Velocity& velocity, const ShapeGeometry& shape, const PlaneFrame& frame)
    : shape_(shape), frame_(frame), profile_(velocity.profile) {
  exponent_inverse_ = 1 / velocity.exponent;
  gap_ = shape.radius() - shape.inner_radius();
  peak_speed_ = velocity.speed * peak_factor(velocity, shape.shape);
  tilt_ = std::tan(velocity.cone);
  turn_ = std::tan(velocity.swirl);
  // One apex for the annulus too, unless its inner cone is given.
  inner_tilt_ = velocity.cone_inner             ? std::tan(*velocity.cone_inner)
                : shape.shape == Shape::annulus ? tilt_ * shape.inner_radius() / shape.radius()
                                                : 0.0;
  const design::Vector& e1 = frame.first;
  const design::Vector& e2 = frame.second;
  const double handedness = (e1[1] * e2[2] - e1[2] * e2[1]) * frame.normal[0] +
                            (e1[2] * e2[0] - e1[0] * e2[2]) * frame.normal[1] +
                            (e1[0] * e2[1] - e1[1] * e2[0]) * frame.normal[2];
  handedness_ = handedness < 0 ? -1 : 1;
  turned_ = tilt_ != 0 || turn_ != 0 || (shape.shape == Shape::annulus && inner_tilt_ != 0);
  if (velocity.vector) {
    uniform_ = true;
    for (std::size_t i = 0; i < 3; ++i) constant_[i] = (*velocity.vector)[i];
    constant_normal_speed_ =
        constant_[0] * frame.normal[0] + constant_[1] * frame.normal[1] + constant_[2] * frame.normal[2];
  } else if (velocity.profile == Profile::uniform && !turned_) {
    uniform_ = true;
    for (std::size_t i = 0; i < 3; ++i) constant_[i] = velocity.speed * frame.normal[i];
    constant_normal_speed_ = velocity.speed;
  }
}

void VelocityField::at(double q, double m, double velocity[3], double& normal_speed) const {
  if (uniform_) {
    velocity[0] = constant_[0], velocity[1] = constant_[1], velocity[2] = constant_[2];
    normal_speed = constant_normal_speed_;
    return;
  }
  // The profile's coordinate x = r/R in [0, 1], the outward direction (its components along
  // the frame's in-plane axes), the tilt and the swirl.
  double x = 0, out_q = 0, out_m = 0, tilt = 0, turn = 0;
  if (shape_.shape == Shape::rectangle) {
    x = std::fabs(m) / shape_.half_height();
    tilt = tilt_ * x;
    out_m = m > 0 ? 1 : m < 0 ? -1 : 0;
  } else {
    const double r = std::sqrt(q * q + m * m);
    const double rim = r / shape_.radius();
    if (shape_.shape == Shape::disc) {
      x = rim;
      tilt = tilt_ * x;
    } else {
      const double across = (r - shape_.inner_radius()) / gap_;  // 0 at the inner rim, 1 at the outer
      x = std::fabs(2 * across - 1);
      tilt = inner_tilt_ + (tilt_ - inner_tilt_) * across;
    }
    turn = turn_ * rim;
    if (r > 0) {
      const double inverse = 1 / r;
      out_q = q * inverse, out_m = m * inverse;
    }
  }
  x = std::min(x, 1.0);
  double speed = peak_speed_;
  switch (profile_) {
    case Profile::uniform: break;
    case Profile::laminar: speed *= 1 - x * x; break;
    case Profile::power: speed *= std::pow(1 - x, exponent_inverse_); break;
  }
  const PlaneFrame& f = frame_;
  if (!turned_) {
    for (std::size_t i = 0; i < 3; ++i) velocity[i] = speed * f.normal[i];
    normal_speed = speed;
    return;
  }
  // The normal, the outward and the tangential directions are at right angles and of unit
  // length, so the direction's length is sqrt(1 + tilt^2 + turn^2). In the frame,
  // normal x first = h second and normal x second = -h first.
  const double h = handedness_;
  const double along_first = tilt * out_q - h * turn * out_m;
  const double along_second = tilt * out_m + h * turn * out_q;
  const double scale = speed / std::sqrt(1 + tilt * tilt + turn * turn);
  for (std::size_t i = 0; i < 3; ++i) {
    velocity[i] = scale * (f.normal[i] + along_first * f.first[i] + along_second * f.second[i]);
  }
  normal_speed = scale;
}

}  // namespace injectors
