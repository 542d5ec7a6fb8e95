// A disc with square packing in a coordinate plane gives a parameter file's points bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "design_streams_support.h"
#include "disc_fixture.h"
#include "generator/disc_grid.h"
#include "injectors/design_of_parameters.h"

namespace injectors {
namespace {

// A float as a design writes it: enough digits to read back as the same single-precision value.
std::string text_of(float value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

// The design of a disc in `plane` (xy, xz, yz), centred at (c1, c2) on plane position p as a
// parameter file places it; `normal_sense` flips the normal, which turns nothing.
std::string disc_design(std::int32_t n, float d, const char* plane, float c1, float c2, float p,
                        double normal_sense = 1) {
  std::string centre, normal;
  const std::string a = text_of(c1), b = text_of(c2), q = text_of(p), s = std::to_string(normal_sense);
  if (std::string(plane) == "xy") centre = a + ", " + b + ", " + q, normal = "0, 0, " + s;
  if (std::string(plane) == "xz") centre = a + ", " + q + ", " + b, normal = "0, " + s + ", 0";
  if (std::string(plane) == "yz") centre = q + ", " + a + ", " + b, normal = s + ", 0, 0";
  return "[output]\nfluent = \"a.inj\"\n[[injector]]\ncentre = [" + centre + "]\nnormal = [" + normal +
         "]\ndiameter = " + text_of(d) + "\npoints = " + std::to_string(n) +
         "\nmass_flow = 1\ntemperature = 300\nvelocity = [1, 0, 0]\nsizes = 1e-5\n";
}

void expect_parameter_file_points(std::int32_t n, float d, const char* plane, float c1, float c2, float p,
                                  double normal_sense = 1) {
  SCOPED_TRACE(testing::Message() << "N=" << n << " D=" << d << " " << plane << " (" << c1 << ", " << c2 << ") P=" << p
                                  << " sense " << normal_sense);
  const generator::InjectionParameters parameters = test_support::disc(n, d, plane, c1, c2, p);
  const generator::DiscGrid grid = generator::compute_disc_grid(n, d);
  generator::PointTable table = generator::allocate_point_table(n);
  const std::int64_t count = generator::generate_disc_points(parameters, grid, table);

  const auto streams = test_support::streams_of(disc_design(n, d, plane, c1, c2, p, normal_sense));
  ASSERT_TRUE(streams);
  EXPECT_EQ(streams->summaries()[0].points, count);
  EXPECT_TRUE(streams->summaries()[0].axis_plane);
  const test_support::AllStreams all = test_support::all_streams(*streams);
  ASSERT_EQ(static_cast<std::int64_t>(all.x.size()), count);
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  for (std::int64_t j = 0; j < count; ++j) {
    const auto i = static_cast<std::size_t>(j);
    ASSERT_EQ(bits(all.x[i]), bits(table.placed_x[j])) << "point " << j;
    ASSERT_EQ(bits(all.y[i]), bits(table.placed_y[j])) << "point " << j;
    ASSERT_EQ(bits(all.z[i]), bits(table.placed_z[j])) << "point " << j;
  }
}

TEST(SquareGridParity, ChosenDiscs) {
  const struct {
    std::int32_t n;
    float d;
  } discs[] = {
      {1, 1.0f},     {4, 1.0f},        {8, 1.0f},     // the worked examples
      {100, 0.01f},  {1000, 0.1f},     {14, 250.0f},  // the typical run; one row fewer than the block
      {100, 1e-5f},  {1000, 2e-6f},                   // spacing at or below the edge tolerance: K > n
      {99999, 0.3f}, {1000000, 0.01f},
  };
  for (const auto& disc : discs) {
    for (const char* plane : {"xy", "xz", "yz"}) {
      expect_parameter_file_points(disc.n, disc.d, plane, 0.5f, 0.5f, 0.0f);
      expect_parameter_file_points(disc.n, disc.d, plane, -3.1f, 0.1f, 7.25f, -1);
    }
  }
}

TEST(SquareGridParity, RandomDiscs) {
  std::uint64_t state = 0x2545F4914F6CDD1Du;
  const auto next = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  const auto uniform = [&next](double low, double high) {
    return low + (high - low) * static_cast<double>(next() >> 11) / 9007199254740992.0;
  };
  const char* const planes[] = {"xy", "xz", "yz"};
  for (int trial = 0; trial < 300; ++trial) {
    const auto n = static_cast<std::int32_t>(1 + next() % 20000);
    const auto d = static_cast<float>(std::exp(uniform(std::log(1e-4), std::log(100.0))));
    const auto c1 = static_cast<float>(uniform(-10, 10)), c2 = static_cast<float>(uniform(-10, 10));
    const auto p = static_cast<float>(uniform(-5, 5));
    expect_parameter_file_points(n, d, planes[next() % 3], c1, c2, p, next() % 2 == 0 ? 1.0 : -2.5);
  }
}

}  // namespace
}  // namespace injectors
