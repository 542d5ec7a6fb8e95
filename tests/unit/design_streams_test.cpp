// A design's streams: the mass each carries and how they sum, whole points in blocks,
// injectors one after the other, and the layouts a design is refused for.
#include "injectors/design_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design_streams_support.h"

namespace injectors {
namespace {

// A disc injector of the given keys, after a [output] table.
std::string one_injector(const std::string& keys) {
  // The injector's header is the third line of the text, so messages about it start with
  // test.toml:3:1. The keys go at the end of that table, which lets a case set the shape; it lies
  // in the plane z = 0 with its normal along z, so w is the speed through it.
  return "[output]\nfluent = \"a.inj\"\n[[injector]]\nname = \"one\"\ncentre = [0.5, 0.5, 0]\nnormal = [0, 0, 1]\n"
         "temperature = 300\n" +
         keys;
}

TEST(DesignMass, TheStreamsSumToTheTotal) {
  const char* const cases[] = {
      "diameter = 0.01\npoints = 1000\nmass_flow = \"2 g/s\"\nvelocity = [1, 0, 0]\nsizes = 1e-5\n",
      "diameter = 0.01\npoints = 1000\nmass_flow = \"2 g/s\"\nvelocity = { speed = 20, profile = \"laminar\" }\n"
      "sizes = 1e-5\n",
      "diameter = 0.01\npoints = 997\npacking = \"sunflower\"\nmass_flow = \"2 g/s\"\n"
      "velocity = { speed = 20, profile = \"power\", cone = \"15 deg\", swirl = \"5 deg\" }\n"
      "sizes = { distribution = \"rosin-rammler\", min = \"5 um\", max = \"80 um\", mean = \"30 um\", spread = 3.5, "
      "classes = 8 }\n",
      "shape = \"annulus\"\ninner_diameter = 0.006\nouter_diameter = 0.01\nspacing = \"0.1 mm\"\npacking = "
      "\"hexagonal\"\nmass_flow = \"7.2 kg/h\"\nvelocity = { speed = 3, profile = \"power\", exponent = 5 }\n"
      "sizes = { distribution = \"log-normal\", min = \"1 um\", max = \"9 um\", median = \"4 um\", sigma = 0.4 }\n",
      "shape = \"rectangle\"\nwidth = 0.04\nheight = 0.002\npoints = 5000\nmass_flow = 0.3\nmass_flux = \"uniform\"\n"
      "velocity = { speed = 4, profile = \"laminar\" }\nsizes = { distribution = \"table\", diameters = [1e-5, 2e-5], "
      "fractions = [0.25, 0.75] }\n",
  };
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    const auto streams = test_support::streams_of(one_injector(keys));
    ASSERT_TRUE(streams);
    const test_support::AllStreams all = test_support::all_streams(*streams);
    const double total = streams->injectors()[0].total_mass_flow;
    // The count in the summary is known before any stream is given, and it has to agree with what
    // the blocks then hold.
    ASSERT_EQ(static_cast<std::int64_t>(all.mass_flow.size()), streams->summaries()[0].streams);
    double sum = 0, rounding = 0;
    // Adds in double, so that the sum's own error is negligible, and gathers the allowance along
    // the way: ldexp by -24 is a factor of 2^-24, about 6e-8. For a total of 0.002 kg/s this
    // allows about 1.2e-10 kg/s.
    for (const float mass : all.mass_flow) sum += mass, rounding += std::ldexp(static_cast<double>(mass), -24);
    // Each stream's value is rounded once to single precision, by at most 2^-24 of it.
    EXPECT_NEAR(sum, total, rounding + total * 1e-12);
    // Compared with the sum of the rounded values and not with the total, so no allowance for
    // rounding to single precision is needed here.
    EXPECT_NEAR(streams->streamed_mass_flow(0), sum, sum * 1e-12);
  }
}

// Under the default mass flux a point's share follows its speed through the surface, and under
// "uniform" it does not; the two halves run the same disc and profile both ways.
TEST(DesignMass, EachPointCarriesMassInProportionToItsNormalSpeed) {
  const auto streams = test_support::streams_of(
      one_injector("diameter = 0.01\npoints = 500\nmass_flow = 1\nvelocity = { speed = 20, profile = \"laminar\" }\n"
                   "sizes = 1e-5\n"));
  ASSERT_TRUE(streams);
  const test_support::AllStreams all = test_support::all_streams(*streams);
  // Mass over speed is the same everywhere; the laminar profile runs from 40 m/s at the centre
  // towards 0 at the rim, so the masses differ many times over.
  const double ratio = all.mass_flow[0] / all.w[0];
  float least = all.mass_flow[0], most = all.mass_flow[0];
  for (std::size_t i = 0; i < all.w.size(); ++i) {
    // The masses and speeds are floats, each rounded by up to 6e-8 of its value, so their ratio
    // can only agree to a few such roundings.
    EXPECT_NEAR(all.mass_flow[i] / all.w[i], ratio, ratio * 2e-7) << i;
    least = std::min(least, all.mass_flow[i]), most = std::max(most, all.mass_flow[i]);
  }
  // Without this the test would prove little: were the speeds nearly equal, equal masses would
  // pass the ratio check too.
  EXPECT_GT(most / least, 5.0f);

  const auto uniform =
      test_support::streams_of(one_injector("diameter = 0.01\npoints = 500\nmass_flow = 1\nmass_flux = \"uniform\"\n"
                                            "velocity = { speed = 20, profile = \"laminar\" }\nsizes = 1e-5\n"));
  ASSERT_TRUE(uniform);
  const test_support::AllStreams even = test_support::all_streams(*uniform);
  // With a single size there is one stream to a point, so each carries 1 / N of the 1 kg/s. The
  // division is done in double and rounded once, which is why the masses can be compared exactly.
  const float share = static_cast<float>(1.0 / static_cast<double>(even.mass_flow.size()));
  for (const float mass : even.mass_flow) EXPECT_EQ(mass, share);
}

TEST(DesignStreams, APointsClassesFollowOneAnotherInWholeBlocks) {
  const auto streams = test_support::streams_of(one_injector(
      "diameter = 0.01\npoints = 3000\nmass_flow = 1\nvelocity = [0, 0, 3]\n"
      "sizes = { distribution = \"table\", diameters = [1e-5, 2e-5, 4e-5], fractions = [0.5, 0.3, 0.2] }\n"));
  ASSERT_TRUE(streams);
  // This runs the source to its end, so reading it a second time takes the restart() further down.
  const test_support::AllStreams all = test_support::all_streams(*streams);
  for (const std::size_t size : all.block_sizes) {
    // With three classes a point takes three streams in a row, and a block ends between points
    // rather than within one. A block may therefore stay below its capacity even when more streams
    // follow.
    EXPECT_EQ(size % 3, 0u);
    EXPECT_LE(size, pipeline::stream_block_capacity);
  }
  const float diameters[] = {1e-5f, 2e-5f, 4e-5f};
  // Steps from point to point: the three streams share a position and take the diameters in the
  // order of the table.
  for (std::size_t i = 0; i < all.x.size(); i += 3) {
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(all.x[i + k], all.x[i]);
      EXPECT_EQ(all.y[i + k], all.y[i]);
      EXPECT_EQ(all.diameter[i + k], diameters[k]);
    }
    // The second class holds 0.3 of a point's mass and the first 0.5, hence 0.3 / 0.5 = 0.6.
    EXPECT_FLOAT_EQ(all.mass_flow[i + 1] / all.mass_flow[i], 0.6f);
  }
  // Given again from the start, the same streams.
  streams->restart();
  const test_support::AllStreams again = test_support::all_streams(*streams);
  EXPECT_EQ(again.x, all.x);
  EXPECT_EQ(again.mass_flow, all.mass_flow);
}

// The injectors differ in normal, packing, temperature and number of classes, so a value carried
// over from the first to the second would show.
TEST(DesignStreams, SeveralInjectorsOneAfterTheOther) {
  const auto streams = test_support::streams_of(R"toml([output]
fluent = "a.inj"
[[injector]]
name = "a"
centre = [0, 0, 0]
normal = [0, 0, 1]
diameter = 0.01
points = 5000
mass_flow = 1
temperature = 300
velocity = [0, 0, 1]
sizes = 1e-5
[[injector]]
name = "b"
centre = [1, 0, 0]
normal = [1, 0, 0]
diameter = 0.02
points = 10
packing = "sunflower"
mass_flow = 2
temperature = "50 degC"
velocity = [1, 0, 0]
sizes = { distribution = "table", diameters = [1e-5, 2e-5], fractions = [0.5, 0.5] }
)toml");
  ASSERT_TRUE(streams);
  ASSERT_EQ(streams->summaries().size(), 2u);
  // Ten sunflower points with two classes each.
  EXPECT_EQ(streams->summaries()[1].streams, 20);
  const test_support::AllStreams all = test_support::all_streams(*streams);
  // The number of streams of the first injector is taken from its summary, not from the 5000
  // points asked for, since the layout decides how many are placed.
  const auto first = static_cast<std::size_t>(streams->summaries()[0].streams);
  ASSERT_EQ(all.injector.size(), first + 20);
  for (std::size_t i = 0; i < all.injector.size(); ++i) {
    // A block names one injector for all its streams, so this also shows that no block runs across
    // the border between the two.
    ASSERT_EQ(all.injector[i], i < first ? 0u : 1u) << i;
    EXPECT_EQ(all.temperature[i], i < first ? 300.0f : 323.15f);
  }
  EXPECT_EQ(all.x[first], 1.0f);  // the second injector's plane, x = 1
  EXPECT_EQ(streams->injectors()[1].name, "b");
  EXPECT_EQ(streams->injectors()[1].classes, 2);
}

// These designs read without a message, and only laying out their points shows that they cannot be
// used. The ring between radii 4 and 5 mm is far narrower than its spacing of 5 mm; the disc has
// 78.54 m^2 at 1e-12 m^2 a point, about 7.85e13 points. The rectangle asks for exactly the limit,
// and still goes beyond it by its rounded-up rows.
TEST(DesignPlans, LayoutsADesignCannotUse) {
  const struct {
    const char* keys;
    const char* message;
  } cases[] = {
      {"shape = \"annulus\"\ninner_diameter = 0.008\nouter_diameter = 0.01\nspacing = 0.005\n",
       "test.toml:3:1: injector 'one' has no points: its packing leaves none strictly inside the annulus; give more "
       "points or a smaller spacing"},
      {"diameter = 10\nspacing = \"1 um\"\n",
       "test.toml:3:1: injector 'one': a spacing of 1e-06 m on its disc gives about 78539816736332 points, more than "
       "2147483647"},
      // Narrower than the spacing of its points, 6.8e-7 m: one row of (1000 / t + 1) (1e-6 / t + 1).
      {"shape = \"rectangle\"\nwidth = 1000\nheight = 1e-6\npoints = 2147483647\n",
       "test.toml:3:1: injector 'one': 2147483647 points on its rectangle gives about 3612913160 points, more than "
       "2147483647"},
  };
  for (const auto& c : cases) {
    const design::DesignReading reading = design::read_design(
        one_injector(std::string(c.keys) + "mass_flow = 1\nvelocity = [0, 0, 1]\nsizes = 1e-5\n"), "test.toml");
    // Makes sure that the refusal checked next comes from the plan and not from the reader.
    ASSERT_TRUE(reading.design) << (reading.messages.empty() ? "" : reading.messages[0]);
    EXPECT_EQ(plan_design(*reading.design).messages, std::vector<std::string>{c.message});
  }
  // The smallest size is 50 times the mean. In a Rosin-Rammler spectrum the mass above d falls as
  // exp(-(d / mean)^spread), and 50^3.5 is about 884000, so the result is 0 in double precision.
  // There is then no mass to share among the classes, though min is below max as the reader
  // requires.
  const design::DesignReading no_mass = design::read_design(
      one_injector("diameter = 0.01\npoints = 10\nmass_flow = 1\nvelocity = [0, 0, 1]\nsizes = { distribution = "
                   "\"rosin-rammler\", min = \"50 um\", max = \"80 um\", mean = \"1 um\", spread = 3.5 }\n"),
      "test.toml");
  ASSERT_TRUE(no_mass.design);
  EXPECT_EQ(plan_design(*no_mass.design).messages,
            std::vector<std::string>{"test.toml:3:1: injector 'one': its sizes hold no mass between min and max"});
}

}  // namespace
}  // namespace injectors
