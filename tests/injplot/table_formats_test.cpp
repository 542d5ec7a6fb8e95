// The OpenFOAM tables and the CSV tables: the same streams read from every format give the same
// figures, and a damaged table is one message.
#include <gtest/gtest.h>

#include <cmath>

#include "injplot/measures/summary_text.h"
#include "injplot/reading/record_file.h"
#include "streams.h"
#include "test_files.h"
#include "writers/csv_writer.h"
#include "writers/fluent_writer.h"
#include "writers/openfoam_plan.h"
#include "writers/openfoam_table_writer.h"
#include "writers/stream_census.h"

namespace injplot_test {
namespace {

using test_support::InjectorStreams;
using writers::OpenFoamKind;

pipeline::InjectorInfo water(const char* name, double total_mass_flow) {
  pipeline::InjectorInfo injector;
  injector.name = name;
  injector.total_mass_flow = total_mass_flow;
  injector.density = 1000.0;
  injector.specific_heat = 4200.0;
  pipeline::Composition composition;
  composition.liquid = 1;
  composition.liquid_species = {{"H2O", 1.0}};
  injector.composition = composition;
  return injector;
}

// A design's files written by the writers, as a run writes them.
struct DesignFiles {
  std::vector<pipeline::InjectorInfo> injectors;
  std::vector<InjectorStreams> streams;

  writers::OpenFoamPlan plan(OpenFoamKind kind) const {
    writers::StreamCensus census;
    test_support::feed(census, injectors, streams);
    writers::OpenFoamSettings settings;
    settings.kind = kind;
    settings.digits = 5;
    settings.duration = 0.03;
    settings.time_step = 0.01;
    const writers::OpenFoamPlanOutcome outcome = writers::plan_openfoam_table(injectors, census, settings);
    if (!outcome.plan) throw std::runtime_error(outcome.refusal);
    return *outcome.plan;
  }
  std::string openfoam(OpenFoamKind kind) const {
    const writers::OpenFoamPlan planned = plan(kind);
    test_support::StringSink sink;
    writers::OpenFoamTableWriter writer(sink, planned);
    test_support::feed(writer, injectors, streams);
    return sink.bytes();
  }
  std::string csv() const {
    test_support::StringSink sink;
    writers::CsvWriter writer(sink, writers::CsvSettings{0});
    test_support::feed(writer, injectors, streams);
    return sink.bytes();
  }
  std::string fluent() const {
    test_support::StringSink sink;
    writers::FluentWriter writer(sink, writers::FluentPosition::placed, 7, 0, 0.25);
    test_support::feed(writer, injectors, streams);
    return sink.bytes();
  }
};

// Six equal streams on a grid of 3 columns 0.25 apart and 2 rows 0.25 apart at z = 0, four of
// one injector and two of another, whose name RFC 4180 must quote.
DesignFiles six_streams(const char* second_name = "ring, \"outer\"") {
  const auto at = [](float x, float y) { return test_support::Stream{x, y, 0, 2, 0, -1, 1e-4f, 300, 1e-3f}; };
  return {{water("core", 4e-3), water(second_name, 2e-3)},
          {{at(0.25f, 0.5f), at(0.5f, 0.5f), at(0.25f, 0.75f), at(0.5f, 0.75f)}, {at(0.75f, 0.5f), at(0.75f, 0.75f)}}};
}

const injplot::FieldSummary& field(const injplot::FileSummary& file, const std::string& name) {
  for (const injplot::FieldSummary& f : file.particle_fields) {
    if (f.name == name) return f;
  }
  throw std::runtime_error("no field " + name);
}

TEST(TableFormats, TheSameStreamsGiveTheSameFiguresInEveryFormat) {
  const DesignFiles design = six_streams();
  TempDir dir;
  dir.write("inj.dat", design.fluent());
  dir.write("kinematic", design.openfoam(OpenFoamKind::kinematic));
  dir.write("reacting", design.openfoam(OpenFoamKind::reacting));
  // A line feed in a quoted name: the CSV's record goes on over two lines.
  dir.write("streams.csv", six_streams("ring, \"outer\"\nlower").csv());
  const struct {
    const char* file;
    injplot::FileFormat format;
    const char* mass_flow_field;
  } files[] = {
      {"inj.dat", injplot::FileFormat::fluent, "mass-flow"},
      {"kinematic", injplot::FileFormat::openfoam_kinematic, "mDot"},
      {"reacting", injplot::FileFormat::openfoam_reacting, "mDot"},
      {"streams.csv", injplot::FileFormat::csv, "mdot"},
  };
  // The rectangle 0.25 to 0.75 by 0.5 to 0.75: its diagonal, sqrt(0.5^2 + 0.25^2), is the
  // smallest circle's diameter, about its centre.
  const double diagonal = std::sqrt(0.3125);
  for (const auto& f : files) {
    // Blocks of 64 bytes cut every row and the quoted name's line feed; three threads read them.
    for (const injplot::ReadingOptions reading : {injplot::ReadingOptions{}, injplot::ReadingOptions{3, 64, 100, 2}}) {
      SCOPED_TRACE(std::string(f.file) + (reading.threads == 0 ? "" : ", small blocks"));
      const injplot::FileSummary file = injplot::summarise_file(dir.file(f.file), reading);
      EXPECT_EQ(file.format, f.format);
      EXPECT_EQ(file.points, 6u);
      EXPECT_EQ(file.positions, 6u);
      EXPECT_EQ(file.repeated, 0u);
      ASSERT_TRUE(file.mass_flow_field);
      EXPECT_EQ(*file.mass_flow_field, f.mass_flow_field);
      // 1e-3 as a float is 1.0000000475e-3; every format writes it to fewer digits.
      EXPECT_NEAR(file.total_mass_flow, 6e-3, 1e-15);
      ASSERT_TRUE(file.smallest_spacing);
      EXPECT_DOUBLE_EQ(*file.smallest_spacing, 0.25);
      ASSERT_TRUE(file.outline);
      EXPECT_NEAR(2 * file.outline->radius, diagonal, 1e-12);
      EXPECT_NEAR(file.outline->centre[0], 0.5, 1e-12);
      EXPECT_NEAR(file.outline->centre[1], 0.625, 1e-12);
      EXPECT_EQ(file.columns[0], (std::vector<double>{0.25, 0.5, 0.75}));
      EXPECT_EQ(file.columns[1], (std::vector<double>{0.5, 0.75}));
      // What a format carries beside the points.
      const char* const diameter = f.format == injplot::FileFormat::fluent ? "diameter" : "d";
      EXPECT_EQ(field(file, diameter).range.min, 1e-4);
      EXPECT_TRUE(field(file, diameter).range.constant());
      if (injplot::is_openfoam(f.format)) {
        EXPECT_EQ(field(file, "rho").range.min, 1000.0);
      }
      if (f.format == injplot::FileFormat::openfoam_reacting) {
        EXPECT_EQ(field(file, "T").range.min, 300.0);
        EXPECT_EQ(field(file, "cp").range.min, 4200.0);
        EXPECT_EQ(field(file, "Yliquid").range.min, 1.0);
        EXPECT_EQ(field(file, "Ygas").range.max, 0.0);
      }
      if (f.format == injplot::FileFormat::csv) {
        EXPECT_EQ(file.labels, (std::vector<std::string>{"core", "ring, \"outer\"\nlower"}));
        EXPECT_EQ(injplot::injectors_text(file), "2 named in the injector column");
      } else {
        EXPECT_TRUE(file.labels.empty());
      }
    }
  }
  // The summary names the format and, with SI, the tables' short field names' units.
  const RunResult result = run({"--check", "--units", "SI", dir.file("reacting"), dir.file("streams.csv")});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  for (const char* row :
       {"\n  format              OpenFOAM reacting table\n", "\n  rho                 1000 kg/m^3 for every point\n",
        "\n  T                   300 K for every point\n", "\n  total mass flow     0.006 kg/s (sum of mDot)\n",
        "\n  format              CSV table\n", "\n  injectors           2 named in the injector column\n",
        "\n  d                   1e-04 m for every point\n"}) {
    EXPECT_NE(result.out.find(row), std::string::npos) << row << result.out;
  }
}

}  // namespace
}  // namespace injplot_test
