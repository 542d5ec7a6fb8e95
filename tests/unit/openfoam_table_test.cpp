// Tests of the OpenFOAM look-up tables: the plan of rows and its entry, the tables' text, and
// what a plan refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "streams.h"
#include "writers/openfoam_plan.h"
#include "writers/openfoam_table_writer.h"
#include "writers/stream_census.h"

namespace {

using test_support::InjectorStreams;
using test_support::Stream;
using test_support::water;
using writers::OpenFoamKind;
using writers::OpenFoamSettings;

Stream at(float x, float mass_flow, float diameter = 1e-4f) {
  return {x, 0.5f, 0.5f, 0, 0, 0, diameter, 300, mass_flow};
}

OpenFoamSettings three_steps(OpenFoamKind kind = OpenFoamKind::kinematic, int digits = 5) {
  OpenFoamSettings settings;
  settings.kind = kind;
  settings.digits = digits;
  settings.duration = 0.03;
  settings.time_step = 0.01;
  return settings;
}

writers::OpenFoamPlanOutcome plan_of(const std::vector<pipeline::InjectorInfo>& injectors,
                                     const std::vector<InjectorStreams>& streams, const OpenFoamSettings& settings) {
  writers::StreamCensus census;
  test_support::feed(census, injectors, streams);
  return writers::plan_openfoam_table(injectors, census, settings);
}

struct Written {
  std::string table;
  writers::OpenFoamTableTally tally;
};

Written write_table(const writers::OpenFoamPlan& plan, const std::vector<pipeline::InjectorInfo>& injectors,
                    const std::vector<InjectorStreams>& streams, std::size_t block_size = 4096) {
  test_support::StringSink sink;
  writers::OpenFoamTableWriter writer(sink, plan);
  test_support::feed(writer, injectors, streams, block_size);
  return {sink.bytes(), writer.tally()};
}

// The rows of a table, between "(\n" and ");\n".
std::vector<std::string> rows_of(const std::string& table) {
  std::vector<std::string> rows;
  const std::size_t first = table.find("\n(\n") + 3;
  const std::size_t last = table.rfind(");\n");
  for (std::size_t at = first; at < last;) {
    const std::size_t end = table.find('\n', at);
    rows.push_back(table.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

const char* const kinematic_header =
    "FoamFile\n{\n    version     2.0;\n    format      ascii;\n    class       dictionary;\n"
    "    object      parcelInjectionProperties;\n}\n"
    "// (x y z) (u v w) d rho mDot: position (m), velocity (m/s), diameter (m), density (kg/m^3), mass flow (kg/s)\n"
    "(\n";

TEST(OpenFoamTable, EqualStreamsGetARowEachAndTheEntryInjectsTheMassFlow) {
  const std::vector injectors{water("core", 2e-3)};
  const std::vector<InjectorStreams> streams{
      {{0.25f, 0.5f, 0.5f, 1, 0, 0, 1e-4f, 300, 1e-3f}, {0.75f, 0.5f, 0.5f, 1, 0, -2.5f, 1e-4f, 300, 1e-3f}}};
  const auto outcome = plan_of(injectors, streams, three_steps());
  ASSERT_TRUE(outcome.plan) << outcome.refusal;
  const writers::OpenFoamPlan& plan = *outcome.plan;
  EXPECT_EQ(plan.rows, 2);
  EXPECT_EQ(plan.steps, 3);
  EXPECT_EQ(plan.largest_share_error, 0);
  // Each step injects 2e-3 kg/s x 0.01 s over two parcels.
  EXPECT_DOUBLE_EQ(plan.parcel_mass, 1e-5);

  const Written written = write_table(plan, injectors, streams);
  EXPECT_EQ(written.table, std::string(kinematic_header) +
                               "(2.5000E-01 5.0000E-01 5.0000E-01) (1.0000E+00 0.0000E+00 0.0000E+00) 1.0000E-04 "
                               "1.0000E+03 1.0000E-03\n"
                               "(7.5000E-01 5.0000E-01 5.0000E-01) (1.0000E+00 0.0000E+00 -2.5000E+00) 1.0000E-04 "
                               "1.0000E+03 1.0000E-03\n"
                               ");\n");
  EXPECT_EQ(written.tally.rows, 2);
  EXPECT_EQ(written.tally.streams_without_row, 0);
  EXPECT_EQ(written.tally.mismatch, "");

  // Three steps: the duration ends half a step early (2.5 x 0.01 s), massTotal is 2e-3 kg/s
  // over it, and 2.5 parcels a step (2.5 / (2 x 0.01 s) = 125 per second) floor to the 2 rows.
  EXPECT_EQ(writers::openfoam_entry_text(plan),
            "// 2 rows for 2 streams, the size classes' shares of the mass within 0.00 % of the design's;\n"
            "// each row is a parcel of 1e-05 kg in every time step of 0.01 s, and 3 steps inject from 0 s.\n"
            "// duration ends half a step before the last step does, so that no rounding of the time adds or\n"
            "// drops a step; massTotal is the mass flow, 0.002 kg/s, times that duration.\n"
            "injectionModels\n{\n    injgen\n    {\n"
            "        type             kinematicLookupTableInjection;\n"
            "        inputFile        \"parcelInjectionProperties\";\n"
            "        parcelBasisType  mass;\n"
            "        massTotal        5e-05;\n"
            "        SOI              0;\n"
            "        duration         0.025;\n"
            "        parcelsPerSecond 125;\n"
            "        randomise        false;\n"
            "    }\n}\n");
}

TEST(OpenFoamTable, ReactingRowsCarryTemperatureCpAndComposition) {
  std::vector injectors{water("spray", 1e-3)};
  pipeline::Composition mixed;
  mixed.gas = 0.25;
  mixed.liquid = 0.75;
  mixed.gas_species = {{"N2", 0.5}, {"O2", 0.5}};
  mixed.liquid_species = {{"H2O", 1.0}};
  injectors.push_back(water("mixed", 1e-3));
  injectors.back().composition = mixed;
  const std::vector<InjectorStreams> streams{{at(0.25f, 1e-3f)}, {at(0.75f, 1e-3f)}};
  const auto outcome = plan_of(injectors, streams, three_steps(OpenFoamKind::reacting));
  ASSERT_TRUE(outcome.plan) << outcome.refusal;
  const std::string table = write_table(*outcome.plan, injectors, streams).table;
  EXPECT_NE(table.find("// species of injector 'spray': gas none; liquid H2O; solid none\n"
                       "// species of injector 'mixed': gas N2 O2; liquid H2O; solid none\n(\n"),
            std::string::npos)
      << table;
  EXPECT_EQ(rows_of(table),
            (std::vector<std::string>{
                "(2.5000E-01 5.0000E-01 5.0000E-01) (0.0000E+00 0.0000E+00 0.0000E+00) 1.0000E-04 1.0000E+03 "
                "1.0000E-03 3.0000E+02 4.2000E+03 (0.0000E+00 1.0000E+00 0.0000E+00) () (1.0000E+00) ()",
                "(7.5000E-01 5.0000E-01 5.0000E-01) (0.0000E+00 0.0000E+00 0.0000E+00) 1.0000E-04 1.0000E+03 "
                "1.0000E-03 3.0000E+02 4.2000E+03 (2.5000E-01 7.5000E-01 0.0000E+00) (5.0000E-01 5.0000E-01) "
                "(1.0000E+00) ()"}));
  EXPECT_NE(
      writers::openfoam_entry_text(*outcome.plan).find("type             reactingMultiphaseLookupTableInjection;"),
      std::string::npos);
}

struct UnequalCase {
  const char* what;
  std::vector<float> class_mass_flows;  // of each point, class by class
  int points;
  double tolerance;
  std::vector<std::int64_t> class_rows;  // worked out by hand below
};

// Classes of unequal mass are written as rows in proportion to it. The mass of a row starts as
// the smallest stream's and is divided further until every class's share of the rows is within
// the tolerance of its share of the mass.
TEST(OpenFoamTable, UnequalClassesGetRowsInProportionToTheirMass) {
  const UnequalCase cases[] = {
      // 1 : 2 : 3 : 4 at each of 3 points: the smallest class's mass flow is a row, 3 + 6 + 9 + 12.
      {"four classes", {0.125f, 0.25f, 0.375f, 0.5f}, 3, 0.01, {3, 6, 9, 12}},
      // 0.15 : 0.85 at one point: a row of 0.15 gives 1 + 6 rows (a share of 1/7, 4.8 % off),
      // 0.075 gives 2 + 11 (2/13, 2.6 % off), 0.05 gives 3 + 17, exact.
      {"two classes, 1 %", {0.15f, 0.85f}, 1, 0.01, {3, 17}},
      {"two classes, 3 %", {0.15f, 0.85f}, 1, 0.03, {2, 11}},
  };
  for (const UnequalCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto classes = static_cast<std::int32_t>(c.class_mass_flows.size());
    InjectorStreams points;
    double total = 0;
    for (int point = 0; point < c.points; ++point) {
      for (std::int32_t k = 0; k < classes; ++k) {
        points.push_back(
            at(0.1f * static_cast<float>(point + 1), c.class_mass_flows[k], 1e-5f * static_cast<float>(k + 1)));
        total += c.class_mass_flows[k];
      }
    }
    const std::vector injectors{water("classes", total, classes)};
    OpenFoamSettings settings = three_steps();
    settings.tolerance = c.tolerance;
    const auto outcome = plan_of(injectors, {points}, settings);
    ASSERT_TRUE(outcome.plan) << outcome.refusal;
    EXPECT_EQ(outcome.plan->class_rows, c.class_rows);
    EXPECT_LE(outcome.plan->largest_share_error, c.tolerance);

    // Written in blocks of 5 streams, so that a class's carried rows cross blocks; the rows of
    // each diameter are those planned, and their mDot adds up to the class's mass flow.
    const Written written = write_table(*outcome.plan, injectors, {points}, 5);
    EXPECT_EQ(written.tally.mismatch, "");
    for (std::int32_t k = 0; k < classes; ++k) {
      char diameter[32];
      ASSERT_GT(std::snprintf(diameter, sizeof diameter, ") %.4E ", 1e-5 * (k + 1)), 0);
      std::int64_t rows = 0;
      double mass_flow = 0;
      for (const std::string& row : rows_of(written.table)) {
        const std::size_t found = row.find(diameter);
        if (found == std::string::npos) continue;
        ++rows;
        mass_flow += std::stod(row.substr(row.rfind(' ') + 1));
      }
      EXPECT_EQ(rows, c.class_rows[k]) << "class " << k;
      EXPECT_NEAR(mass_flow, c.class_mass_flows[k] * c.points, 1e-4 * c.class_mass_flows[k] * c.points);
    }
  }
}

// Within a class, the fraction of a row that a stream's mass leaves over goes to the next
// stream: 0.25, 0.375, 0.375, 0.25 with rows of 0.25 add up to 1, 2.5, 4, 5 rows, which round to
// 1, 3, 4, 5: the streams get 1, 2, 1 and 1 rows.
TEST(OpenFoamTable, AClassCarriesFractionsOfARowFromStreamToStream) {
  const std::vector injectors{water("profile", 1.25)};
  const std::vector<InjectorStreams> streams{{at(0.2f, 0.25f), at(0.4f, 0.375f), at(0.6f, 0.375f), at(0.8f, 0.25f)}};
  const auto outcome = plan_of(injectors, streams, three_steps());
  ASSERT_TRUE(outcome.plan) << outcome.refusal;
  EXPECT_EQ(outcome.plan->rows, 5);
  const Written written = write_table(*outcome.plan, injectors, streams);
  std::vector<std::string> starts;
  for (const std::string& row : rows_of(written.table)) starts.push_back(row.substr(0, 11));
  EXPECT_EQ(starts,
            (std::vector<std::string>{"(2.0000E-01", "(4.0000E-01", "(4.0000E-01", "(6.0000E-01", "(8.0000E-01"}));
  EXPECT_EQ(writers::openfoam_table_summary(*outcome.plan, written.tally),
            "4 streams as 5 rows (1 to 2 a stream), each size class's share of the mass within 0.00 % of the "
            "design's (tolerance 1.00 %)");
}

// Where one row per smallest stream would give more rows than a table may have, a row stands
// for more: here 4 rows for masses 1, 1, 0.1 and 1.9 make rows of 1, and the cumulative 1, 2,
// 2.1 and 4 rows give the streams 1, 1, 0 and 2.
TEST(OpenFoamTable, LightStreamsBeyondTheRowLimitGiveTheirMassToTheNext) {
  const std::vector injectors{water("profile", 4)};
  const std::vector<InjectorStreams> streams{{at(0.2f, 1), at(0.4f, 1), at(0.6f, 0.1f), at(0.8f, 1.9f)}};
  OpenFoamSettings settings = three_steps();
  settings.row_allowance = 1;
  settings.rows_per_stream_limit = 1;
  const auto outcome = plan_of(injectors, streams, settings);
  ASSERT_TRUE(outcome.plan) << outcome.refusal;
  const Written written = write_table(*outcome.plan, injectors, streams);
  std::vector<std::string> starts;
  for (const std::string& row : rows_of(written.table)) starts.push_back(row.substr(0, 11));
  EXPECT_EQ(starts, (std::vector<std::string>{"(2.0000E-01", "(4.0000E-01", "(8.0000E-01", "(8.0000E-01"}));
  EXPECT_EQ(writers::openfoam_table_summary(*outcome.plan, written.tally),
            "4 streams as 4 rows (1 to 2 a stream), each size class's share of the mass within 0.00 % of the "
            "design's (tolerance 1.00 %); 1 light stream has no row (its mass goes to the next stream of its class)");
}

struct RefusalCase {
  const char* what;
  OpenFoamKind kind;
  std::function<void(pipeline::InjectorInfo&, Stream&, OpenFoamSettings&)> change;
  const char* refusal;
};

TEST(OpenFoamTable, RefusesWhatTheSolverCannotTakeOrWouldInjectWrongly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const RefusalCase cases[] = {
      {"no density", OpenFoamKind::kinematic, [](auto& i, auto&, auto&) { i.density.reset(); },
       "injector 'core' has no density, which the OpenFOAM table needs"},
      {"zero density", OpenFoamKind::kinematic, [](auto& i, auto&, auto&) { i.density = 0.0; },
       "injector 'core': the density 0 is not a positive number"},
      {"no cp", OpenFoamKind::reacting, [](auto& i, auto&, auto&) { i.specific_heat.reset(); },
       "injector 'core' has no cp, which the reacting OpenFOAM table needs"},
      {"no composition", OpenFoamKind::reacting, [](auto& i, auto&, auto&) { i.composition.reset(); },
       "injector 'core' has no composition, which the reacting OpenFOAM table needs"},
      {"a phase without species", OpenFoamKind::reacting,
       [](auto& i, auto&, auto&) { i.composition->liquid_species.clear(); },
       "injector 'core': the liquid phase has a fraction but no species"},
      {"a fraction above 1", OpenFoamKind::reacting,
       [](auto& i, auto&, auto&) { i.composition->liquid_species[0].second = 1.5; },
       "injector 'core': the liquid fraction of H2O, 1.5, is not between 0 and 1"},
      // A diameter of 0 stops the solver with a floating-point exception.
      {"zero diameter", OpenFoamKind::kinematic, [](auto&, auto& s, auto&) { s.diameter = 0; },
       "injector 'core', stream 2: the diameter 0 is not positive"},
      {"not a number", OpenFoamKind::kinematic, [=](auto&, auto& s, auto&) { s.x = nan; },
       "injector 'core', stream 2: the x nan is not a finite number"},
      {"negative mass flow", OpenFoamKind::kinematic, [](auto&, auto& s, auto&) { s.mass_flow = -0.5f; },
       "injector 'core', stream 2: the mass flow -0.5 is negative"},
      {"zero temperature, reacting", OpenFoamKind::reacting, [](auto&, auto& s, auto&) { s.temperature = 0; },
       "injector 'core', stream 2: the temperature 0 is not positive"},
      {"no mass flow", OpenFoamKind::kinematic, [](auto& i, auto&, auto&) { i.total_mass_flow = 0; },
       "OpenFOAM table: the total mass flow 0 kg/s is not positive"},
      {"part of a step", OpenFoamKind::kinematic, [](auto&, auto&, auto& o) { o.duration = 0.035; },
       "OpenFOAM table: the duration 0.035 s is not a whole number of time steps of 0.01 s"},
      {"a start within a step", OpenFoamKind::kinematic, [](auto&, auto&, auto& o) { o.start = 0.005; },
       "OpenFOAM table: the start 0.005 s is not a whole number of time steps of 0.01 s"},
      {"no time step", OpenFoamKind::kinematic, [](auto&, auto&, auto& o) { o.time_step = 0; },
       "OpenFOAM table: the time step 0 s is not a positive number"},
      {"four digits", OpenFoamKind::kinematic, [](auto&, auto&, auto& o) { o.digits = 4; },
       "OpenFOAM table: digits 4 is none of 5 to 9 and auto"},
      // A step of 0.01 s at 2 kg/s gives each of the two rows a parcel of 0.01 kg; a particle of
      // 0.03 m weighs 1000 x pi x 0.03^3 / 6 = 0.0141 kg: OpenFOAM would drop the parcel.
      {"a parcel lighter than its particle", OpenFoamKind::kinematic, [](auto&, auto& s, auto&) { s.diameter = 0.03f; },
       "OpenFOAM table: a parcel of 0.01 kg (the mass of a time step over 2 streams) cannot hold one particle of "
       "diameter 0.03 m (0.0141371...), and OpenFOAM drops it: make the time step at least 0.0142 s or write fewer "
       "streams"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector injectors{water("core", 2)};
    InjectorStreams streams{at(0.25f, 1), at(0.75f, 1)};
    OpenFoamSettings settings = three_steps(c.kind);
    c.change(injectors[0], streams[1], settings);
    const auto outcome = plan_of(injectors, {streams}, settings);
    EXPECT_FALSE(outcome.plan);
    // "..." stands for digits that the test need not fix.
    const std::string expected = c.refusal;
    const std::size_t gap = expected.find("...");
    if (gap == std::string::npos) {
      EXPECT_EQ(outcome.refusal, expected);
    } else {
      EXPECT_EQ(outcome.refusal.substr(0, gap), expected.substr(0, gap));
      const std::string ending = expected.substr(gap + 3);
      EXPECT_EQ(outcome.refusal.substr(outcome.refusal.size() - std::min(ending.size(), outcome.refusal.size())),
                ending);
    }
  }
}

// A table written from other streams than the plan counted is not the plan's: the run must not
// keep it.
TEST(OpenFoamTable, StreamsThatDifferFromThePlansAreAMismatch) {
  const std::vector injectors{water("core", 2e-3)};
  const std::vector<InjectorStreams> planned{{at(0.25f, 1e-3f), at(0.75f, 1e-3f)}};
  const auto outcome = plan_of(injectors, planned, three_steps());
  ASSERT_TRUE(outcome.plan) << outcome.refusal;
  const std::vector<std::vector<InjectorStreams>> others{
      {{at(0.25f, 1e-3f), at(0.75f, 3e-3f)}},
      {{at(0.25f, 1e-3f)}},
      {{at(0.25f, 1e-3f), at(std::numeric_limits<float>::infinity(), 1e-3f)}},
  };
  for (const auto& streams : others) EXPECT_NE(write_table(*outcome.plan, injectors, streams).tally.mismatch, "");
  EXPECT_EQ(write_table(*outcome.plan, injectors, planned).tally.mismatch, "");
}

}  // namespace
