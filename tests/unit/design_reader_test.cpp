// Reading designs: the keys as the file gives them, the defaults, and the --set overrides.
#include "design/design_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace design {
namespace {

// Radians in one degree: angles are held in radians, so "15 deg" is expected as about 0.2618.
constexpr double degree = 3.141592653589793 / 180;

const char* const nozzle = R"(# nozzle.toml: values are SI unless a string gives a unit
[output]
fluent = "nozzle.inj"
digits = 7

[[injector]]
name = "core"
shape = "disc"
centre = [0.5, 0.5, 0.0]
normal = [0, 0, 1]
diameter = "10 mm"
points = 1000
packing = "square"
mass_flow = "2 g/s"
temperature = "300 K"
velocity = { speed = "20 m/s", profile = "uniform", cone = "15 deg", swirl = "0 deg" }
sizes = { distribution = "rosin-rammler", min = "5 um", max = "80 um", mean = "30 um", spread = 3.5, classes = 8 }
)";

// Turns each message into a test failure, so a caller states only what it expects of a sound
// design. When there is none, a default Design comes back and the test runs on; this is why the
// tests check the number of injectors or use at() before they look at one.
Design read(const std::string& text, std::vector<std::string> overrides = {}) {
  DesignReading reading = read_design(text, "nozzle.toml", overrides);
  for (const std::string& message : reading.messages) ADD_FAILURE() << message;
  return reading.design.value_or(Design{});
}

// Covers a design that gives its keys as strings with units. Lengths and mass flows are compared
// exactly: "5 um" has to give the same double as 5e-6 written in code, not one a rounding away.
TEST(DesignReading, TheIssuesNozzleReadsInSi) {
  const Design design = read(nozzle);
  EXPECT_EQ(design.output.fluent, "nozzle.inj");
  EXPECT_EQ(design.output.digits, 7);
  EXPECT_FALSE(design.output.openfoam.has_value());
  ASSERT_EQ(design.injectors.size(), 1u);
  const Injector& core = design.injectors[0];
  EXPECT_EQ(core.name, "core");
  EXPECT_EQ(core.place, "nozzle.toml:6:1");
  EXPECT_EQ(core.shape, Shape::disc);
  EXPECT_EQ(core.centre, (Vector{0.5, 0.5, 0.0}));
  EXPECT_EQ(core.normal, (Vector{0, 0, 1}));
  EXPECT_EQ(core.diameter, 0.01);  // 10 / 1000, the double nearest to 0.01
  EXPECT_EQ(core.points, 1000);
  // Of points and spacing a design gives one, and the other stays without a value rather than at
  // 0.
  EXPECT_FALSE(core.spacing.has_value());
  EXPECT_EQ(core.packing, Packing::square);
  EXPECT_EQ(core.mass_flow, 0.002);
  EXPECT_EQ(core.temperature, 300.0);
  // The velocity is given as a table with a speed, so the vector is left unset. This is how later
  // code can tell the two forms apart.
  EXPECT_FALSE(core.velocity.vector.has_value());
  EXPECT_EQ(core.velocity.speed, 20.0);
  EXPECT_EQ(core.velocity.profile, Profile::uniform);
  // Compared within a few units in the last place, since the conversion to radians may round
  // differently from the product here.
  EXPECT_DOUBLE_EQ(core.velocity.cone, 15 * degree);
  EXPECT_EQ(core.velocity.swirl, 0.0);
  EXPECT_EQ(core.sizes.distribution, Distribution::rosin_rammler);
  EXPECT_EQ(core.sizes.min, 5e-6);
  EXPECT_EQ(core.sizes.max, 8e-5);
  EXPECT_EQ(core.sizes.mean, 3e-5);
  EXPECT_EQ(core.sizes.spread, 3.5);
  EXPECT_EQ(core.sizes.classes, 8);
}

// The first injector leaves out name, shape, packing and mass_flux, and the second its name and
// packing. Between them they use each of points and spacing, and both forms of velocity and of
// sizes.
TEST(DesignReading, DefaultsFillWhatTheDesignLeavesOut) {
  const Design design = read(R"toml([output]
csv = "a.csv"
[[injector]]
centre = [0, 0, 0]
normal = [1, 1, 0]
diameter = 0.1
spacing = "1 mm"
mass_flow = 1
temperature = "26.85 degC"
velocity = { speed = 3, profile = "power" }
sizes = { distribution = "log-normal", min = "1 um", max = "9 um", median = "4 um", sigma = 0.5 }
[[injector]]
shape = "rectangle"
width = 1
height = 0.5
centre = [0, 0, 0]
normal = [0, 0, 1]
points = 1e5
mass_flow = 1
temperature = 300
velocity = [0, 0, 2]
sizes = 2e-5
)toml");
  EXPECT_FALSE(design.output.digits.has_value());  // "auto"
  ASSERT_EQ(design.injectors.size(), 2u);
  const Injector& first = design.injectors[0];
  // A name is made from the position in the file, counted from 1, so moving a table changes the
  // name of an injector that has none.
  EXPECT_EQ(first.name, "injector1");
  EXPECT_EQ(first.shape, Shape::disc);
  EXPECT_EQ(first.packing, Packing::square);
  EXPECT_EQ(first.mass_flux, MassFlux::speed);
  EXPECT_EQ(first.spacing, 0.001);
  // 26.85 + 273.15 is a sum of two rounded doubles, so the result may miss 300 by the last bits.
  EXPECT_DOUBLE_EQ(first.temperature, 300.0);
  EXPECT_EQ(first.velocity.exponent, 7.0);
  EXPECT_EQ(first.velocity.cone, 0.0);
  // No inner cone was given, and that is kept apart from a cone of 0.
  EXPECT_FALSE(first.velocity.cone_inner.has_value());
  EXPECT_EQ(first.sizes.classes, 10);
  EXPECT_EQ(first.sizes.distribution, Distribution::log_normal);
  const Injector& second = design.injectors[1];
  EXPECT_EQ(second.name, "injector2");
  EXPECT_EQ(second.points, 100000);  // 1e5 is a number without a fraction
  EXPECT_EQ(second.velocity.vector, (Vector{0, 0, 2}));
  // A bare length for sizes, without a table, stands for one diameter shared by all.
  EXPECT_EQ(second.sizes.distribution, Distribution::single);
  EXPECT_EQ(second.sizes.diameter, 2e-5);
}

TEST(DesignReading, OpenFoamKeysAreReadForTheFormatsThatNeedThem) {
  const Design design = read(R"toml([output]
openfoam = "case/constant/parcelInjectionProperties"
openfoam_kind = "reacting"
openfoam_entry = "case/injectionModel"
[openfoam]
duration = "0.5 s"
time_step = "1 ms"
[[injector]]
centre = [0, 0, 0]
normal = [0, 0, 1]
diameter = 0.1
points = 10
mass_flow = 1
temperature = 300
velocity = [0, 0, 1]
sizes = 1e-5
density = "998 kg/m^3"
cp = "4200 J/(kg K)"
composition = { liquid = { H2O = 0.75, C2H5OH = 0.25 }, solid = { C = 1 }, phases = { liquid = 0.9, solid = 0.1 } }
)toml");
  EXPECT_EQ(design.output.openfoam_kind, OpenFoamKind::reacting);
  EXPECT_EQ(design.output.openfoam_entry, "case/injectionModel");
  ASSERT_TRUE(design.openfoam.has_value());
  // The text leaves start out, so this is its default, while duration and time_step are given.
  EXPECT_EQ(design.openfoam->start, 0.0);
  EXPECT_EQ(design.openfoam->duration, 0.5);
  EXPECT_EQ(design.openfoam->time_step, 0.001);
  ASSERT_EQ(design.injectors.size(), 1u);
  const Injector& injector = design.injectors[0];
  EXPECT_EQ(injector.density, 998.0);
  EXPECT_EQ(injector.specific_heat, 4200.0);
  ASSERT_TRUE(injector.composition.has_value());
  const pipeline::Composition& composition = *injector.composition;
  // The gas phase is not named among the phases: its fraction is 0 and its species list is empty.
  // The fractions that are named sum to 1 at both levels, 0.75 + 0.25 within the liquid and 0.9 +
  // 0.1 over the phases.
  EXPECT_EQ(composition.gas, 0.0);
  EXPECT_EQ(composition.liquid, 0.9);
  EXPECT_EQ(composition.solid, 0.1);
  // The species in the order the design gives them, not sorted.
  const pipeline::SpeciesFractions liquid{{"H2O", 0.75}, {"C2H5OH", 0.25}};
  EXPECT_EQ(composition.liquid_species, liquid);
  EXPECT_EQ(composition.solid_species, (pipeline::SpeciesFractions{{"C", 1.0}}));
  EXPECT_TRUE(composition.gas_species.empty());
}

// An override's value may be a bare string, as the first path is, or a quoted one. "auto" takes
// the place of the file's digits = 7 and leaves the value unset.
TEST(DesignOverrides, SetKeysOverWhatTheFileSays) {
  const Design design =
      read(nozzle, {"injector.core.points=100000", "output.fluent=runs/n1e5.inj", "injector.core.velocity.cone=10 deg",
                    "injector.core.sizes.classes=4", "output.digits=auto", "output.csv=\"runs/a b.csv\""});
  EXPECT_EQ(design.output.fluent, "runs/n1e5.inj");
  EXPECT_EQ(design.output.csv, "runs/a b.csv");
  EXPECT_FALSE(design.output.digits.has_value());
  const Injector& core = design.injectors.at(0);
  EXPECT_EQ(core.points, 100000);
  EXPECT_DOUBLE_EQ(core.velocity.cone, 10 * degree);
  EXPECT_EQ(core.sizes.classes, 4);
  EXPECT_EQ(core.sizes.mean, 3e-5);  // the rest of the table stays
}

// The file gives points, and a design with both points and spacing is refused, so an override of
// one has to drop the other. The lone "diameter=" takes that key out, as it belongs to the disc
// and the shape is now an annulus. The set is judged as a whole: after shape=annulus alone, the
// two diameters would still be missing.
TEST(DesignOverrides, SpacingTakesThePlaceOfPointsAndTablesAreReplacedWhole) {
  const Design design =
      read(nozzle, {"injector.core.spacing=0.3 mm", "injector.core.velocity=[0, 0, 5]", "injector.core.sizes=20 um",
                    "injector.core.shape=annulus", "injector.core.inner_diameter=2 mm",
                    "injector.core.outer_diameter=8 mm", "injector.core.diameter="});
  const Injector& core = design.injectors.at(0);
  EXPECT_FALSE(core.points.has_value());
  EXPECT_EQ(core.spacing, 0.0003);
  EXPECT_EQ(core.velocity.vector, (Vector{0, 0, 5}));
  // Nothing of the Rosin-Rammler table is left: a value for the whole table replaces it, where a
  // key inside it, as in the test above, changes only that key.
  EXPECT_EQ(core.sizes.distribution, Distribution::single);
  EXPECT_EQ(core.sizes.diameter, 2e-5);
  EXPECT_EQ(core.shape, Shape::annulus);
  EXPECT_EQ(core.outer_diameter, 0.008);
}

TEST(DesignOverrides, AnInjectorWithoutANameIsNamedByItsPlace) {
  // The second injector has no name in the text, so it can be reached only by the name its
  // position gives it.
  const std::string two = std::string(nozzle) + R"(
[[injector]]
centre = [0, 0, 1]
normal = [0, 0, 1]
diameter = 0.1
points = 10
mass_flow = 1
temperature = 300
velocity = [0, 0, 1]
sizes = 1e-5
)";
  const Design design = read(two, {"injector.injector2.points=40"});
  EXPECT_EQ(design.injectors.at(1).points, 40);
  // The first keeps its own points, so the override reached the second injector alone.
  EXPECT_EQ(design.injectors.at(0).points, 1000);
}

}  // namespace
}  // namespace design
