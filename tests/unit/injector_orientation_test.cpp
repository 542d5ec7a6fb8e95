// The in-plane axes of a plane, and points of a tilted shape on its plane and in its frame.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "design_streams_support.h"
#include "injectors/plane_frame.h"

namespace injectors {
namespace {

using design::Vector;

TEST(PlaneFrames, TheAxesOfEachPlane) {
  const double h = std::sqrt(0.5);
  const double r182 = std::sqrt(182.0), r2548 = std::sqrt(2548.0);
  const struct {
    Vector normal;
    std::optional<Vector> width_along;
    Vector first, second;
    bool axes;
  } cases[] = {
      // A normal along an axis: the parameter file's plane, whatever its sense or length.
      {{0, 0, 1}, std::nullopt, {1, 0, 0}, {0, 1, 0}, true},
      {{0, 0, -5}, std::nullopt, {1, 0, 0}, {0, 1, 0}, true},
      {{0, 1, 0}, std::nullopt, {1, 0, 0}, {0, 0, 1}, true},
      {{0, -1, 0}, std::nullopt, {1, 0, 0}, {0, 0, 1}, true},
      {{2, 0, 0}, std::nullopt, {0, 1, 0}, {0, 0, 1}, true},
      // width_along turns them in the plane, as the plane's own axes turn.
      {{0, 0, 1}, Vector{0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, true},
      {{0, 0, 1}, Vector{1, 0, 1}, {1, 0, 0}, {0, 1, 0}, true},  // its part along the normal dropped
      {{0, 0, 1}, Vector{1, 1, 0}, {h, h, 0}, {-h, h, 0}, false},
      // A tilted normal: the axis least aligned with it, laid into the plane; then normal x first.
      {{1, 1, 0}, std::nullopt, {0, 0, 1}, {h, -h, 0}, false},
      {{1, 2, 3}, std::nullopt, {13 / r182, -2 / r182, -3 / r182}, {0, 42 / r2548, -28 / r2548}, false},
      // So small that its square vanishes in double precision: made unit all the same.
      {{1e-300, 0, 1e-300}, std::nullopt, {0, 1, 0}, {-h, 0, h}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "normal " << c.normal[0] << " " << c.normal[1] << " " << c.normal[2]);
    const PlaneFrame frame = plane_frame(c.normal, c.width_along);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(frame.first[i], c.first[i], 1e-15);
      EXPECT_NEAR(frame.second[i], c.second[i], 1e-15);
    }
    EXPECT_EQ(frame.axes.has_value(), c.axes);
  }
}

TEST(PlaneFrames, ATiltedRectanglesPointsLieOnItsPlaneInItsFrame) {
  // Normal (1, 2, 3); width along z laid into the plane: z - (z.n)n, n = (1, 2, 3) / sqrt 14,
  // that is (-3, -6, 5) / sqrt 70; the height along n x that, (28, -14, 0) / sqrt 980.
  const auto streams = test_support::streams_of(R"toml([output]
fluent = "a.inj"
[[injector]]
shape = "rectangle"
centre = [1, -2, 0.5]
normal = [1, 2, 3]
width_along = [0, 0, 1]
width = 0.2
height = 0.05
spacing = "10 mm"
mass_flow = 1
temperature = 300
velocity = [0, 0, 1]
sizes = 1e-5
)toml");
  ASSERT_TRUE(streams);
  EXPECT_FALSE(streams->summaries()[0].axis_plane);
  const test_support::AllStreams all = test_support::all_streams(*streams);
  ASSERT_EQ(all.x.size(), 100u);  // 20 columns of 0.2 and 5 rows of 0.05
  const double r14 = std::sqrt(14.0), r70 = std::sqrt(70.0), r980 = std::sqrt(980.0);
  const Vector n{1 / r14, 2 / r14, 3 / r14}, along{-3 / r70, -6 / r70, 5 / r70}, across{28 / r980, -14 / r980, 0};
  // Each coordinate is rounded once to single precision: at most 2^-24 of 2.
  const double rounding = 3 * 2.0 * std::ldexp(1.0, -24);
  double widest = 0, highest = 0;
  for (std::size_t i = 0; i < all.x.size(); ++i) {
    const Vector d{all.x[i] - 1.0, all.y[i] + 2.0, all.z[i] - 0.5};
    const auto dot = [&d](const Vector& e) { return d[0] * e[0] + d[1] * e[1] + d[2] * e[2]; };
    ASSERT_LE(std::fabs(dot(n)), rounding) << "point " << i;
    ASSERT_LT(std::fabs(dot(along)), 0.1 + rounding) << "point " << i;
    ASSERT_LT(std::fabs(dot(across)), 0.025 + rounding) << "point " << i;
    widest = std::max(widest, std::fabs(dot(along)));
    highest = std::max(highest, std::fabs(dot(across)));
  }
  // The outermost points half a spacing from the edges.
  EXPECT_NEAR(widest, 0.095, 1e-6);
  EXPECT_NEAR(highest, 0.02, 1e-6);
}

}  // namespace
}  // namespace injectors
