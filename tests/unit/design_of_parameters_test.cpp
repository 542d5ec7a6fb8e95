// The design of a parameter file gives the parameter file's points and values bit for bit.
#include "injectors/design_of_parameters.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "design_streams_support.h"
#include "disc_fixture.h"
#include "generator/disc_grid.h"
#include "streams.h"
#include "typical_files.h"
#include "writers/fluent_writer.h"

namespace injectors {
namespace {

// What examples/params.txt holds.
ParameterFileValues typical_run() {
  // The values are floats, as the generator takes them, and the name keeps its trailing blanks:
  // the design made from it must say "inj.dat" without them.
  ParameterFileValues values;
  values.desired_points = 100;
  values.plane = "xy";
  values.plane_position = 0.0f, values.disc_diameter = 0.01f, values.centre_1 = 0.5f, values.centre_2 = 0.5f;
  values.u = 1.0f, values.v = 0.0f, values.w = 0.0f;
  values.diameter = 1.0e-5f, values.temperature = 300.0f, values.mass_flow = 1.0e-7f;
  values.output_name = "inj.dat                                      ";
  return values;
}

// Takes the same values down two paths and compares the results: through the design text, the
// reader and the plan on one side, straight through the disc generator on the other. Any rounding
// on the way through the text would show up as a differing bit.
void expect_the_parameter_files_streams(const ParameterFileValues& values) {
  const DesignText design = design_text_of(values, "params.txt");
  // Stops here on a message, since without a text there are no streams to compare.
  ASSERT_EQ(design.messages, std::vector<std::string>{});
  SCOPED_TRACE(design.text);
  const auto streams = test_support::streams_of(design.text);
  ASSERT_TRUE(streams);
  const generator::InjectionParameters parameters =
      test_support::disc(values.desired_points, values.disc_diameter, values.plane.c_str(), values.centre_1,
                         values.centre_2, values.plane_position);
  const generator::DiscGrid grid = generator::compute_disc_grid(values.desired_points, values.disc_diameter);
  // The table is allocated for the number of points asked for, but the generator returns how many
  // it placed, and only that many entries are compared.
  generator::PointTable table = generator::allocate_point_table(values.desired_points);
  const std::int64_t count = generator::generate_disc_points(parameters, grid, table);
  const test_support::AllStreams all = test_support::all_streams(*streams);
  // Must hold before the loop, which uses the generator's count to index the design's streams.
  ASSERT_EQ(static_cast<std::int64_t>(all.x.size()), count);
  // Comparing the bits is stricter than ==, which takes -0.0f and 0.0f for equal. The cases below
  // use -0.0f as a speed and as a plane position to test just that.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  for (std::int64_t j = 0; j < count; ++j) {
    const auto i = static_cast<std::size_t>(j);
    ASSERT_EQ(bits(all.x[i]), bits(table.placed_x[j])) << j;
    ASSERT_EQ(bits(all.y[i]), bits(table.placed_y[j])) << j;
    ASSERT_EQ(bits(all.z[i]), bits(table.placed_z[j])) << j;
    ASSERT_EQ(bits(all.u[i]), bits(values.u));
    ASSERT_EQ(bits(all.v[i]), bits(values.v));
    ASSERT_EQ(bits(all.w[i]), bits(values.w));
    ASSERT_EQ(bits(all.diameter[i]), bits(values.diameter));
    ASSERT_EQ(bits(all.temperature[i]), bits(values.temperature));
    // The parameter file gives the mass flow of one stream, a design the total of an injector. So
    // the total written into the design, once shared out over the streams, has to round back to
    // the very float it came from.
    ASSERT_EQ(bits(all.mass_flow[i]), bits(values.mass_flow)) << j;
  }
}

// Looks for single lines, so the order of the keys is left open; the newline at the end of each
// keeps "points = 100" from matching 1000. The floats appear in short decimals, 0.01f as 0.01 and
// not as the longer value a double would show.
TEST(DesignOfParameters, TheTypicalRunsDesign) {
  const DesignText design = design_text_of(typical_run(), "params.txt");
  ASSERT_EQ(design.messages, std::vector<std::string>{});
  for (const char* line : {"fluent = \"inj.dat\"\n", "digits = 5\n", "centre = [0.5, 0.5, 0.0]\n",
                           "normal = [0, 0, 1]\n", "diameter = 0.01\n", "points = 100\n",
                           "velocity = [1.0, 0.0, 0.0]\n", "sizes = 1e-05\n", "temperature = 300.0\n"}) {
    EXPECT_NE(design.text.find(line), std::string::npos) << line << " in\n" << design.text;
  }
  expect_the_parameter_files_streams(typical_run());
}

TEST(DesignOfParameters, TheTypicalRunsDesignWritesItsInjectionFileByteForByte) {
  // As a run of the design writes its Fluent output: the digits it names, its streams.
  const DesignText text = design_text_of(typical_run(), "params.txt");
  const design::DesignReading reading = design::read_design(text.text, "params.toml");
  ASSERT_TRUE(reading.design);
  // The blanks after the name in the parameter values are gone by now.
  ASSERT_EQ(reading.design->output.fluent, "inj.dat");
  ASSERT_EQ(reading.design->output.digits, 5);
  DesignPlan plan = plan_design(*reading.design);
  ASSERT_TRUE(plan.streams);
  test_support::StringSink sink;
  // The writer is told the number of streams and their spacing before it sees the first of them,
  // so both come from the plan's summary and not from counting.
  writers::FluentWriter writer(sink, writers::FluentPosition::placed, *reading.design->output.digits,
                               plan.streams->summaries()[0].streams, plan.streams->summaries()[0].spacing);
  // The injectors come first, then the blocks in the order the source gives them, then finish();
  // the bytes are compared only after that.
  writer.begin(plan.streams->injectors());
  auto block = std::make_unique<pipeline::StreamBlock>();
  while (plan.streams->next(*block)) writer.write(*block);
  writer.finish();
  EXPECT_EQ(sink.bytes(), test_support::typical_files().injection);
}

// Covers the planes xz and yz besides xy, counts from 14 to 99999, negative centres and signed
// zeros, so that a swapped axis or a lost sign cannot pass unseen.
TEST(DesignOfParameters, EveryPlaneAndOtherValues) {
  const struct {
    const char* plane;
    std::int32_t n;
    float d, c1, c2, p, u, v, w, mass_flow;
  } cases[] = {
      {"xz", 1000, 0.1f, -3.1f, 0.1f, 7.25f, 0.0f, -2.5f, 1e-3f, 3.3e-9f},
      {"yz", 14, 250.0f, 10.0f, 20.0f, -5.0f, -0.0f, 0.0f, 7.0f, 0.1f},
      {"xy", 99999, 0.3f, 1e-3f, -1e-3f, -0.0f, 1.0f, 2.0f, 3.0f, 1.7e-12f},
  };
  for (const auto& c : cases) {
    // Starts from the typical run, so the values a case does not name, such as the diameter and
    // the temperature, stay as they are there.
    ParameterFileValues values = typical_run();
    values.plane = c.plane, values.desired_points = c.n, values.disc_diameter = c.d;
    values.centre_1 = c.c1, values.centre_2 = c.c2, values.plane_position = c.p;
    values.u = c.u, values.v = c.v, values.w = c.w, values.mass_flow = c.mass_flow;
    expect_the_parameter_files_streams(values);
  }
}

// Values that have no design: plane codes are told apart by case, so XY is refused where xy is
// accepted, and a name of blanks alone counts as empty. The last case has a valid count and a
// positive diameter, and is refused only because its grid comes out without a point.
TEST(DesignOfParameters, WhatADesignCannotSay) {
  const struct {
    void (*change)(ParameterFileValues&);
    const char* message;
  } cases[] = {
      {[](ParameterFileValues& v) { v.plane = "XY"; },
       "params.txt: the plane code 'XY' is none of xy, xz and yz: a design needs a plane"},
      {[](ParameterFileValues& v) { v.desired_points = 0; }, "params.txt: the number of points is below 1"},
      {[](ParameterFileValues& v) { v.mass_flow = -1; }, "params.txt: the mass flow is negative"},
      {[](ParameterFileValues& v) { v.temperature = 0; }, "params.txt: the temperature is not above 0"},
      {[](ParameterFileValues& v) { v.output_name = "   "; }, "params.txt: the output name is empty"},
      {[](ParameterFileValues& v) { v.disc_diameter = 1e-30f, v.desired_points = 1; },
       "params.txt: its grid holds no point: a design needs one or more"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that one value is wrong at a time and one message is
    // expected.
    ParameterFileValues values = typical_run();
    c.change(values);
    const DesignText design = design_text_of(values, "params.txt");
    EXPECT_EQ(design.messages, std::vector<std::string>{c.message});
    // A refusal leaves no partial text behind that could be taken for a design.
    EXPECT_TRUE(design.text.empty());
  }
}

}  // namespace
}  // namespace injectors
