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
    : settings_(velocity), shape_(shape), frame_(frame) {
  peak_ = peak_factor(velocity, shape.shape);
  cone_inner_ = velocity.cone_inner.value_or(shape.shape == Shape::annulus && shape.diameter > 0
                                                 ? velocity.cone * shape.inner_radius() / shape.radius()
                                                 : 0.0);
  if (velocity.vector) {
    uniform_ = true;
    for (std::size_t i = 0; i < 3; ++i) constant_[i] = (*velocity.vector)[i];
    constant_normal_speed_ =
        constant_[0] * frame.normal[0] + constant_[1] * frame.normal[1] + constant_[2] * frame.normal[2];
    return;
  }
  const bool turned = velocity.cone != 0 || velocity.swirl != 0 || (shape.shape == Shape::annulus && cone_inner_ != 0);
  if (velocity.profile == Profile::uniform && !turned) {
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
  // The profile's coordinate x = r/R in [0, 1), the outward direction (its in-plane
  // components along the frame's axes) and the angles of the cone and the swirl.
  double x = 0, out_q = 0, out_m = 0, cone = 0, swirl = 0;
  const double r = std::sqrt(q * q + m * m);
  switch (shape_.shape) {
    case Shape::disc:
      x = r / shape_.radius();
      cone = settings_.cone * x;
      swirl = settings_.swirl * x;
      break;
    case Shape::annulus: {
      const double inner = shape_.inner_radius(), outer = shape_.radius();
      const double middle = 0.5 * (inner + outer), half_gap = 0.5 * (outer - inner);
      x = std::fabs(r - middle) / half_gap;
      cone = cone_inner_ + (settings_.cone - cone_inner_) * (r - inner) / (outer - inner);
      swirl = settings_.swirl * r / outer;
      break;
    }
    case Shape::rectangle:
      x = std::fabs(m) / shape_.half_height();
      cone = settings_.cone * x;
      break;
  }
  x = std::min(x, 1.0);
  if (shape_.shape == Shape::rectangle) {
    out_m = m > 0 ? 1 : m < 0 ? -1 : 0;
  } else if (r > 0) {
    out_q = q / r, out_m = m / r;
  }
  double speed = settings_.speed * peak_;
  switch (settings_.profile) {
    case Profile::uniform: break;
    case Profile::laminar: speed *= 1 - x * x; break;
    case Profile::power: speed *= std::pow(1 - x, 1 / settings_.exponent); break;
  }
  const double tilt = cone != 0 ? std::tan(cone) : 0;
  const double turn = swirl != 0 ? std::tan(swirl) : 0;
  const PlaneFrame& f = frame_;
  double direction[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const double outward = out_q * f.first[i] + out_m * f.second[i];
    direction[i] = f.normal[i] + tilt * outward;
  }
  if (turn != 0) {
    // The tangential direction: the normal crossed with the outward one.
    const double outward[3] = {out_q * f.first[0] + out_m * f.second[0], out_q * f.first[1] + out_m * f.second[1],
                               out_q * f.first[2] + out_m * f.second[2]};
    const double* n = f.normal.data();
    direction[0] += turn * (n[1] * outward[2] - n[2] * outward[1]);
    direction[1] += turn * (n[2] * outward[0] - n[0] * outward[2]);
    direction[2] += turn * (n[0] * outward[1] - n[1] * outward[0]);
  }
  const double length =
      std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
  for (std::size_t i = 0; i < 3; ++i) velocity[i] = speed * direction[i] / length;
  normal_speed = speed / length;
}

}  // namespace injectors
