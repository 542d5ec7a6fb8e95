// The packings on each shape: how many points, every one inside, equal shares of the area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "injectors/point_layout.h"

namespace injectors {
namespace {

using design::Packing;
using design::Shape;

struct Layout {
  ShapeGeometry shape;
  std::vector<double> q, m;
  std::int64_t count = 0;
};

// The points of a packing on a shape (sizes in m: the diameter, or the outer and inner
// diameters, or the width and height), for `points` or, when it is 0, `spacing`.
Layout lay_out(Shape shape, double a, double b, Packing packing, std::int64_t points, double spacing = 0) {
  design::Injector injector;
  injector.shape = shape;
  injector.packing = packing;
  if (shape == Shape::disc) injector.diameter = a;
  if (shape == Shape::annulus) injector.outer_diameter = a, injector.inner_diameter = b;
  if (shape == Shape::rectangle) injector.width = a, injector.height = b;
  if (points > 0) {
    injector.points = points;
  } else {
    injector.spacing = spacing;
  }
  Layout layout;
  layout.shape = shape_geometry(injector);
  const std::unique_ptr<PointLayout> points_of = make_point_layout(injector, layout.shape);
  layout.count = points_of->count();
  double q[100], m[100];
  while (const std::size_t got = points_of->next(q, m, 100)) {
    layout.q.insert(layout.q.end(), q, q + got);
    layout.m.insert(layout.m.end(), m, m + got);
  }
  return layout;
}

// Strictly inside, tested as the packing tests it: the square grid of a disc or an annulus
// with the row square in single precision, as the parameter file's sweep does.
bool inside(const Layout& layout, std::size_t i, bool swept) {
  const double q = layout.q[i], m = layout.m[i];
  const ShapeGeometry& s = layout.shape;
  if (s.shape == Shape::rectangle) return std::fabs(q) < 0.5 * s.width && std::fabs(m) < 0.5 * s.height;
  const double row_square = swept ? static_cast<float>(m * m) : m * m;
  const double r = std::sqrt(q * q + row_square);
  return r < 0.5 * s.diameter && (s.shape == Shape::disc || r > 0.5 * s.inner_diameter);
}

TEST(Packings, PointCountsWorkedOutByHand) {
  const struct {
    Shape shape;
    double a, b;
    Packing packing;
    std::int64_t points;
    double spacing;
    std::int64_t count;
  } cases[] = {
      // t = sqrt(0.1 x 0.03 / 100) = 5.48e-3: 18 cells across 0.1 (18.26) and 5 across 0.03 (5.48).
      {Shape::rectangle, 0.1, 0.03, Packing::square, 100, 0, 90},
      {Shape::rectangle, 0.0404, 0.0023, Packing::square, 0, 0.001, 80},
      // Narrower than the spacing (1.41e-3): one row along the centre line of 71 cells (70.7).
      {Shape::rectangle, 0.1, 0.001, Packing::square, 50, 0, 71},
      // Rows 0.0866 apart, |m| < 0.5: 11; the 5 even rows hold 9 points, the 6 odd rows 10.
      {Shape::rectangle, 1, 1, Packing::hexagonal, 0, 0.1, 105},
      // Three rows: 3 points on the middle one, 2 on each of the rows 0.26 from it.
      {Shape::disc, 1, 0, Packing::hexagonal, 0, 0.3, 7},
      // The 3 x 3 block at -0.3, 0, 0.3 without its middle, which lies in the hole.
      {Shape::annulus, 1, 0.5, Packing::square, 0, 0.3, 8},
      {Shape::disc, 1, 0, Packing::sunflower, 1, 0, 1},
      {Shape::disc, 0.01, 0, Packing::sunflower, 12345, 0, 12345},
      {Shape::annulus, 1.2e-3, 0.8e-3, Packing::sunflower, 400, 0, 400},
      {Shape::annulus, 1, 0.9, Packing::sunflower, 7, 0, 7},
      // pi/4 / 0.1^2 = 78.5 points, rounded.
      {Shape::disc, 1, 0, Packing::sunflower, 0, 0.1, 79},
  };
  for (const auto& c : cases) {
    const Layout layout = lay_out(c.shape, c.a, c.b, c.packing, c.points, c.spacing);
    SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << " packing "
                                    << static_cast<int>(c.packing) << " " << c.a << " x " << c.b);
    EXPECT_EQ(layout.count, c.count);
    EXPECT_EQ(static_cast<std::int64_t>(layout.q.size()), c.count);
  }
}

struct PackingCase {
  Shape shape;
  double a, b;
  Packing packing;
};

const PackingCase every_packing[] = {
    {Shape::disc, 0.01, 0, Packing::square},           {Shape::disc, 0.01, 0, Packing::hexagonal},
    {Shape::disc, 0.01, 0, Packing::sunflower},        {Shape::annulus, 0.01, 0.006, Packing::square},
    {Shape::annulus, 0.01, 0.006, Packing::hexagonal}, {Shape::annulus, 0.01, 0.006, Packing::sunflower},
    {Shape::rectangle, 0.04, 0.01, Packing::square},   {Shape::rectangle, 0.04, 0.01, Packing::hexagonal},
};

TEST(Packings, AboutThePointsAskedForEachInsideWithAnEqualShare) {
  constexpr std::int64_t asked = 20000;
  for (const PackingCase& c : every_packing) {
    SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << " packing "
                                    << static_cast<int>(c.packing));
    const Layout layout = lay_out(c.shape, c.a, c.b, c.packing, asked);
    if (c.packing == Packing::sunflower) {
      EXPECT_EQ(layout.count, asked);
    } else {
      EXPECT_NEAR(static_cast<double>(layout.count), static_cast<double>(asked), 0.03 * asked);
    }
    // Every point strictly inside; as many in the inner half of the area as in the outer
    // (for a rectangle, the band of half its height about the centre line).
    std::int64_t inner_half = 0;
    const ShapeGeometry& s = layout.shape;
    const double middle_square = 0.125 * (static_cast<double>(s.diameter) * s.diameter +
                                          static_cast<double>(s.inner_diameter) * s.inner_diameter);
    for (std::size_t i = 0; i < layout.q.size(); ++i) {
      ASSERT_TRUE(inside(layout, i, c.packing == Packing::square))
          << "point " << i << " at " << layout.q[i] << ", " << layout.m[i];
      const double q = layout.q[i], m = layout.m[i];
      inner_half += s.shape == Shape::rectangle ? std::fabs(m) < 0.25 * s.height : q * q + m * m < middle_square;
    }
    EXPECT_NEAR(static_cast<double>(inner_half) / static_cast<double>(layout.count), 0.5, 0.02);
  }
}

TEST(Packings, AHexagonalGridHoldsTwoOverRootThreeTheSquaresPoints) {
  const Layout square = lay_out(Shape::disc, 1, 0, Packing::square, 0, 0.01);
  const Layout hexagonal = lay_out(Shape::disc, 1, 0, Packing::hexagonal, 0, 0.01);
  EXPECT_NEAR(static_cast<double>(hexagonal.count) / static_cast<double>(square.count), 2 / std::sqrt(3.0), 0.005);
  // Neighbours in a row one spacing apart, rows sqrt(3)/2 of it apart, every other one offset.
  EXPECT_NEAR(hexagonal.q[1] - hexagonal.q[0], 0.01, 1e-9);
}

TEST(Packings, TheSunflowerGivesEachPointItsRingOfEqualArea) {
  // Point k lies at the radius inside which k + 1/2 of the N shares lie: r_k^2 = R^2 (k + 1/2) / N
  // on a disc, and r_k^2 = Ri^2 + (Ro^2 - Ri^2) (k + 1/2) / N on an annulus.
  const Layout disc = lay_out(Shape::disc, 2, 0, Packing::sunflower, 1000);
  const Layout ring = lay_out(Shape::annulus, 2, 1, Packing::sunflower, 1000);
  for (const std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{499}, std::size_t{999}}) {
    const double share = (static_cast<double>(k) + 0.5) / 1000;
    EXPECT_NEAR(disc.q[k] * disc.q[k] + disc.m[k] * disc.m[k], share, 1e-12);
    EXPECT_NEAR(ring.q[k] * ring.q[k] + ring.m[k] * ring.m[k], 0.25 + 0.75 * share, 1e-12);
  }
  // Turned by the golden angle, pi (3 - sqrt 5), from one point to the next.
  const double golden = 3.141592653589793 * (3 - std::sqrt(5.0));
  const double turn = std::atan2(disc.m[2], disc.q[2]) - std::atan2(disc.m[1], disc.q[1]);
  EXPECT_NEAR(std::remainder(turn - golden, 2 * 3.141592653589793), 0, 1e-12);
}

}  // namespace
}  // namespace injectors
