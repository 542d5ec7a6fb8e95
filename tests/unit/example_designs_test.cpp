// The example designs in examples/ read, lay out and give their mass flows.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "design_streams_support.h"

namespace injectors {
namespace {

std::string example(const std::string& name) {
  std::ifstream file(std::string(INJGEN_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ExampleDesigns, EachReadsAndGivesItsMassFlows) {
  const struct {
    const char* file;
    std::vector<std::int64_t> points;  // per injector, where worked out by hand; 0 where not
    std::vector<std::int32_t> classes;
  } cases[] = {
      {"hollow-cone.toml", {400}, {10}},  // the sunflower's exact count
      // Hexagonal rows 0.2165 mm apart within 1 mm of the centre line: 9; the 5 even rows hold
      // 159 points within 20 mm, the 4 odd rows 160.
      {"slot.toml", {1435}, {1}},
      {"two-nozzles.toml", {0, 0}, {6, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = example(c.file);
    ASSERT_FALSE(text.empty());
    const auto streams = test_support::streams_of(text);
    ASSERT_TRUE(streams);
    ASSERT_EQ(streams->summaries().size(), c.points.size());
    const test_support::AllStreams all = test_support::all_streams(*streams);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      if (c.points[i] > 0) {
        EXPECT_EQ(streams->summaries()[i].points, c.points[i]);
      }
      EXPECT_EQ(streams->summaries()[i].classes, c.classes[i]);
      const double total = streams->injectors()[i].total_mass_flow;
      EXPECT_NEAR(streams->streamed_mass_flow(i), total, total * 1e-6);
    }
    std::int64_t streamed = 0;
    for (const InjectorSummary& summary : streams->summaries()) streamed += summary.streams;
    EXPECT_EQ(static_cast<std::int64_t>(all.x.size()), streamed);
  }
}

// The README's worked OpenFOAM example: four points on a square about the middle of the box,
// 0.025 from it, each with three sizes of 0.1, 0.25 and 0.15 g/s.
TEST(ExampleDesigns, TheFormatsWorkedExampleGivesTheStreamsItsTextNames) {
  const auto streams = test_support::streams_of(R"toml([output]
openfoam = "case/constant/parcelInjectionProperties"
openfoam_kind = "kinematic"
csv = "nozzle.csv"
digits = "auto"

[openfoam]
start = 0
duration = 0.03
time_step = 0.01

[[injector]]
name = "nozzle"
shape = "rectangle"
centre = [0.5, 0.5, 0.5]
normal = [0, 0, 1]
width = 0.1
height = 0.1
points = 4
mass_flow = "2 g/s"
temperature = "300 K"
density = 998
velocity = [0, 0, 20]
sizes = { distribution = "table", diameters = ["20 um", "40 um", "60 um"], fractions = [0.2, 0.5, 0.3] }
)toml");
  ASSERT_TRUE(streams);
  const test_support::AllStreams all = test_support::all_streams(*streams);
  ASSERT_EQ(all.x.size(), 12u);
  const float masses[] = {1e-4f, 2.5e-4f, 1.5e-4f};
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_NEAR(std::fabs(all.x[i] - 0.5f), 0.025f, 1e-7f) << i;
    EXPECT_NEAR(std::fabs(all.y[i] - 0.5f), 0.025f, 1e-7f) << i;
    EXPECT_EQ(all.z[i], 0.5f);
    EXPECT_FLOAT_EQ(all.mass_flow[i], masses[i % 3]) << i;
  }
}

}  // namespace
}  // namespace injectors
