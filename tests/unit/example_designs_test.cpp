// The example designs in examples/ read, lay out and give their mass flows.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace injectors
