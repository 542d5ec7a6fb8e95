// The velocity over an injector: each profile's mean over the area, and the cone and swirl
// angles at the rim.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "injectors/point_layout.h"
#include "injectors/velocity_field.h"

namespace injectors {
namespace {

using design::Profile;
using design::Shape;

constexpr double degree = 3.141592653589793 / 180;
// The outer radius of the shapes below, its diameter of 0.02 taken in single precision.
const double rim = static_cast<double>(0.02f) * 0.5;

design::Injector injector_of(Shape shape, Profile profile, double exponent = 7) {
  design::Injector injector;
  injector.shape = shape;
  injector.normal = {0, 0, 1};
  injector.diameter = 0.02;
  injector.outer_diameter = 0.02, injector.inner_diameter = 0.012;
  injector.width = 0.05, injector.height = 0.004;
  injector.velocity.speed = 12;
  injector.velocity.profile = profile;
  injector.velocity.exponent = exponent;
  return injector;
}

TEST(VelocityProfiles, TheMeanSpeedOverTheAreaIsTheSpeedGiven) {
  const struct {
    Shape shape;
    Profile profile;
    double exponent;
  } cases[] = {
      {Shape::disc, Profile::uniform, 7},      {Shape::disc, Profile::laminar, 7},
      {Shape::disc, Profile::power, 7},        {Shape::disc, Profile::power, 3},
      {Shape::annulus, Profile::laminar, 7},   {Shape::annulus, Profile::power, 7},
      {Shape::rectangle, Profile::laminar, 7}, {Shape::rectangle, Profile::power, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << " profile "
                                    << static_cast<int>(c.profile) << " n " << c.exponent);
    design::Injector injector = injector_of(c.shape, c.profile, c.exponent);
    // Points of equal area: the sunflower on round shapes, a fine grid on the rectangle.
    injector.packing = c.shape == Shape::rectangle ? design::Packing::square : design::Packing::sunflower;
    injector.points = 200000;
    const ShapeGeometry shape = shape_geometry(injector);
    const VelocityField field(injector.velocity, shape, plane_frame(injector.normal, std::nullopt));
    const std::unique_ptr<PointLayout> layout = make_point_layout(injector, shape);
    double q[512], m[512], velocity[3], normal_speed = 0, sum = 0;
    while (const std::size_t got = layout->next(q, m, 512)) {
      for (std::size_t i = 0; i < got; ++i) {
        field.at(q[i], m[i], velocity, normal_speed);
        sum += std::sqrt(velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2]);
      }
    }
    EXPECT_NEAR(sum / static_cast<double>(layout->count()), 12.0, 12.0 * 2e-3);
  }
}

TEST(VelocityProfiles, PeakSpeeds) {
  // The centre of a disc: 2U laminar; U (n + 1)(2n + 1) / (2n^2) for the power law, 1.2245 U
  // for n = 7 (its mean is 0.817 of the peak). The middle of a slot: 1.5U, and U (n + 1) / n.
  const struct {
    Shape shape;
    Profile profile;
    double peak;
  } cases[] = {
      {Shape::disc, Profile::laminar, 24.0},      {Shape::disc, Profile::power, 12.0 * 8 * 15 / 98},
      {Shape::rectangle, Profile::laminar, 18.0}, {Shape::rectangle, Profile::power, 12.0 * 8 / 7},
      {Shape::annulus, Profile::laminar, 18.0},
  };
  for (const auto& c : cases) {
    const design::Injector injector = injector_of(c.shape, c.profile);
    const VelocityField field(injector.velocity, shape_geometry(injector), plane_frame(injector.normal, std::nullopt));
    double velocity[3], normal_speed = 0;
    // The middle of an annulus's gap lies at the mid radius, 8 mm out.
    field.at(c.shape == Shape::annulus ? 0.008 : 0, 0, velocity, normal_speed);
    EXPECT_NEAR(velocity[2], c.peak, 1e-12);
    EXPECT_NEAR(normal_speed, c.peak, 1e-12);
  }
}

// The angles of a velocity from the normal (0, 0, 1): towards `outward` in the plane, and
// towards the tangential direction, normal x outward.
void expect_angles(const double velocity[3], double outward_q, double outward_m, double cone, double swirl) {
  const double out = velocity[0] * outward_q + velocity[1] * outward_m;
  const double tangential = -velocity[0] * outward_m + velocity[1] * outward_q;
  EXPECT_NEAR(std::atan2(out, velocity[2]), cone, 1e-12);
  EXPECT_NEAR(std::atan2(tangential, velocity[2]), swirl, 1e-12);
}

TEST(VelocityTurns, ConeAndSwirlAtTheRimAndInProportionInside) {
  design::Injector disc = injector_of(Shape::disc, Profile::uniform);
  disc.velocity.cone = 15 * degree, disc.velocity.swirl = 10 * degree;
  const VelocityField field(disc.velocity, shape_geometry(disc), plane_frame(disc.normal, std::nullopt));
  const struct {
    double q, m;  // a point of the disc
    double cone, swirl;
  } points[] = {
      {rim, 0, 15 * degree, 10 * degree},
      {0, -rim, 15 * degree, 10 * degree},
      {-0.6 * rim, 0.8 * rim, 15 * degree, 10 * degree},
      // Inside, the tangents in proportion to r/R: lines from one apex, a body turning whole.
      {0.5 * rim, 0, std::atan(0.5 * std::tan(15 * degree)), std::atan(0.5 * std::tan(10 * degree))},
      {0, 0, 0, 0},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p.q << ", " << p.m);
    double velocity[3], normal_speed = 0;
    field.at(p.q, p.m, velocity, normal_speed);
    const double r = std::hypot(p.q, p.m);
    expect_angles(velocity, r > 0 ? p.q / r : 1, r > 0 ? p.m / r : 0, p.cone, p.swirl);
    // The turn leaves the speed as it is.
    EXPECT_NEAR(std::sqrt(velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2]), 12,
                1e-12);
    EXPECT_NEAR(normal_speed, velocity[2], 1e-12);
  }
}

TEST(VelocityTurns, TheSwirlTurnsAboutTheNormalWhateverTheFrame) {
  // The xz plane's frame is x then z whatever the normal's sense; the swirl goes with the
  // normal: at the point on the first axis, outward is x and the tangential direction is
  // normal x x, -z for the normal +y and +z for -y.
  for (const double sense : {1.0, -1.0}) {
    design::Injector disc = injector_of(Shape::disc, Profile::uniform);
    disc.normal = {0, sense, 0};
    disc.velocity.swirl = 10 * degree;
    const VelocityField field(disc.velocity, shape_geometry(disc), plane_frame(disc.normal, std::nullopt));
    double velocity[3], normal_speed = 0;
    field.at(rim, 0, velocity, normal_speed);
    EXPECT_NEAR(velocity[0], 0, 1e-12);
    EXPECT_NEAR(std::atan2(-sense * velocity[2], sense * velocity[1]), 10 * degree, 1e-12);
  }
}

TEST(VelocityTurns, AnAnnulusGoesFromItsInnerConeToItsOuter) {
  design::Injector ring = injector_of(Shape::annulus, Profile::uniform);
  ring.velocity.cone = 30 * degree;
  const PlaneFrame frame = plane_frame(ring.normal, std::nullopt);
  double velocity[3], normal_speed = 0;
  // Without cone_inner the tilt's tangent is in proportion to r/R, as on a disc: one apex.
  const double inner = static_cast<double>(0.012f) * 0.5;
  const VelocityField proportional(ring.velocity, shape_geometry(ring), frame);
  proportional.at(inner, 0, velocity, normal_speed);
  expect_angles(velocity, 1, 0, std::atan(std::tan(30 * degree) * inner / rim), 0);
  ring.velocity.cone_inner = 20 * degree;
  const VelocityField given(ring.velocity, shape_geometry(ring), frame);
  const struct {
    double r, cone;
  } radii[] = {{inner, 20 * degree},
               {0.5 * (inner + rim), std::atan(0.5 * (std::tan(20 * degree) + std::tan(30 * degree)))},
               {rim, 30 * degree}};
  for (const auto& at : radii) {
    given.at(0, at.r, velocity, normal_speed);
    expect_angles(velocity, 0, 1, at.cone, 0);
  }
}

TEST(VelocityTurns, ARectangleFansOutAcrossItsHeight) {
  design::Injector slot = injector_of(Shape::rectangle, Profile::uniform);
  slot.velocity.cone = 20 * degree;
  const VelocityField field(slot.velocity, shape_geometry(slot), plane_frame(slot.normal, std::nullopt));
  double velocity[3], normal_speed = 0;
  const double lip = static_cast<double>(0.004f) * 0.5;
  field.at(0.02, lip, velocity, normal_speed);  // at the lip: the full cone, away from the centre line
  expect_angles(velocity, 0, 1, 20 * degree, 0);
  field.at(-0.02, -0.5 * lip, velocity, normal_speed);
  expect_angles(velocity, 0, -1, std::atan(0.5 * std::tan(20 * degree)), 0);
  EXPECT_EQ(velocity[0], 0.0);  // nothing along the width
}

}  // namespace
}  // namespace injectors
