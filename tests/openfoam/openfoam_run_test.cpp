// OpenFOAM itself reads the tables and entries that design runs write: a 1 m box, three steps of
// 0.01 s, the kinematic table with icoUncoupledKinematicParcelFoam and the reacting one with
// reactingParcelFoam. The parcels it injects are read back from its time directories.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "foam_files.h"
#include "temp_dir.h"
#include "writers/openfoam_plan.h"

namespace {

namespace fs = std::filesystem;
using openfoam_test::file_text;
using writers::OpenFoamKind;

constexpr double run_time = 0.03;  // three steps of 0.01 s

// Where the solvers find their own files; Debian's package needs nothing else.
std::string project_dir() {
  const char* dir = std::getenv("WM_PROJECT_DIR");
  return dir != nullptr && *dir != '\0' ? dir : "/usr/share/openfoam";
}

bool openfoam_installed() {
  const char* path = std::getenv("PATH");
  if (path == nullptr || !fs::is_directory(project_dir())) return false;
  std::string dirs = path;
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    if (fs::exists(fs::path(dirs.substr(at, end - at)) / "blockMesh")) return true;
    at = end + 1;
  }
  return false;
}

// Runs `command` in `dir` with its output in `log`; true when it exits with 0.
bool run_in(const std::string& dir, const std::string& command, const std::string& log) {
  const std::string line =
      "cd '" + dir + "' && WM_PROJECT_DIR='" + project_dir() + "' timeout 300 " + command + " > '" + log + "' 2>&1";
  return std::system(line.c_str()) == 0;
}

// A design the test runs through injgen, with what it asks for worked out by hand.
struct Design {
  const char* injector;                 // the [[injector]] table but its output's keys
  std::vector<float> class_diameters;   // m
  std::vector<double> class_fractions;  // the design's share of the mass of each class
  double mass_flow;                     // kg/s
};

// What every injector of these designs shares: still water at 300 K, 1 g/s, spread evenly.
const std::string water =
    "mass_flow = \"1 g/s\"\n"
    "mass_flux = \"uniform\"\n"
    "temperature = 300\n"
    "density = 1000\n"
    "cp = 4200\n"
    "composition = { liquid = { H2O = 1.0 } }\n"
    "velocity = [0, 0, 0]\n";

// 16 streams of one size on a 4 x 4 grid across the middle of the box: a square 0.4 m wide at
// a spacing of 0.1 m.
Design equal_streams() {
  static const std::string injector =
      "name = \"grid\"\nshape = \"rectangle\"\ncentre = [0.5, 0.5, 0.5]\nnormal = [0, 0, 1]\n"
      "width = 0.4\nheight = 0.4\nspacing = 0.1\npacking = \"square\"\nsizes = \"50 um\"\n" +
      water;
  return {injector.c_str(), {5e-5f}, {1.0}, 1e-3};
}

// A Rosin-Rammler spray of 4 classes, 20 to 80 um, mean 50 um, spread 3, at the 5 points of a
// sunflower: every class carries another mass. The class fractions, Y(d) = exp(-(d/50 um)^3)
// between the midpoints 30, 50 and 70 um and renormalised on [20, 80] um, were worked out with
// Python's math module.
Design rosin_rammler_streams() {
  static const std::string injector =
      "name = \"spray\"\nshape = \"disc\"\ncentre = [0.5, 0.5, 0.5]\nnormal = [0, 0, 1]\ndiameter = 0.6\n"
      "points = 5\npacking = \"sunflower\"\n"
      "sizes = { distribution = \"rosin-rammler\", min = \"20 um\", max = \"80 um\", mean = \"50 um\", "
      "spread = 3, classes = 4 }\n" +
      water;
  return {injector.c_str(),
          {2e-5f, 4e-5f, 6e-5f, 8e-5f},
          {0.1435582731694417, 0.47522472926782855, 0.32947481513122306, 0.051742182431506745},
          1e-3};
}

// The design run: injgen writes the table and its entry into the case's constant directory,
// and the same streams as a CSV, from which their positions are read.
void write_inputs(const std::string& case_dir, const Design& design, OpenFoamKind kind) {
  const std::string text = std::string("[output]\n") +
                           "openfoam = \"constant/parcelInjectionProperties\"\n"
                           "openfoam_kind = \"" +
                           (kind == OpenFoamKind::kinematic ? "kinematic" : "reacting") +
                           "\"\n"
                           "openfoam_entry = \"constant/injectionModels\"\n"
                           "csv = \"streams.csv\"\n\n"
                           "[openfoam]\nduration = 0.03\ntime_step = 0.01\n\n[[injector]]\n" +
                           design.injector;
  std::ofstream(case_dir + "/design.toml", std::ios::binary) << text;
  ASSERT_TRUE(run_in(case_dir, "'" INJGEN_PATH "' -q design.toml", "log.injgen"))
      << file_text(case_dir + "/log.injgen");
}

// The positions of the CSV's streams.
std::vector<std::array<double, 3>> stream_positions(const std::string& csv) {
  std::vector<std::array<double, 3>> positions;
  for (std::size_t at = csv.find('\n') + 1; at < csv.size(); at = csv.find('\n', at) + 1) {
    std::array<double, 3> p{};
    if (std::sscanf(csv.c_str() + csv.find(',', at), ",%lf,%lf,%lf", &p[0], &p[1], &p[2]) != 3) break;
    positions.push_back(p);
  }
  return positions;
}

// The positions of the table's rows, one per row.
std::vector<std::array<double, 3>> table_positions(const std::string& table) {
  std::vector<std::array<double, 3>> positions;
  for (std::size_t at = table.find("\n(\n") + 3; at < table.size(); at = table.find('\n', at) + 1) {
    std::array<double, 3> p{};
    if (std::sscanf(table.c_str() + at, "(%lf %lf %lf)", &p[0], &p[1], &p[2]) != 3) break;
    positions.push_back(p);
  }
  return positions;
}

// Two positions within `tolerance` of each other in every coordinate. A parcel's position read
// back through the solver's barycentric tracking is within 1e-9 m of its row's (the box is 1 m);
// a row's is the shortest text of a single-precision value, within 1e-7 m of it.
bool same_position(const std::array<double, 3>& a, const std::array<double, 3>& b, double tolerance) {
  return std::fabs(a[0] - b[0]) < tolerance && std::fabs(a[1] - b[1]) < tolerance && std::fabs(a[2] - b[2]) < tolerance;
}

struct RunCase {
  const char* name;
  OpenFoamKind kind;
  Design (*design)();
};

// The case's name, in place of its bytes, where a test names its parameter.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class OpenFoamRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(OpenFoamRun, InjectsOneParcelPerRowPerStepAtThePositionsWrittenAndTheDesignsMass) {
  if (!openfoam_installed()) {
    GTEST_SKIP() << "OpenFOAM is not installed (Debian's openfoam package: blockMesh on the PATH and " << project_dir()
                 << ")";
  }
  const RunCase& c = GetParam();
  const Design design = c.design();
  const bool kinematic = c.kind == OpenFoamKind::kinematic;
  const std::string solver = kinematic ? "icoUncoupledKinematicParcelFoam" : "reactingParcelFoam";
  const std::string cloud = kinematic ? "kinematicCloud" : "reactingCloud1";

  test_support::TempDir dir;
  const std::string& case_dir = dir.path();
  fs::copy(fs::path(INJGEN_OPENFOAM_CASES) / (kinematic ? "kinematic" : "reacting"), case_dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy(fs::path(INJGEN_OPENFOAM_CASES) / "mesh", case_dir, fs::copy_options::recursive);
  write_inputs(case_dir, design, c.kind);
  if (::testing::Test::HasFatalFailure()) return;
  // The share of each class's mass that the table is planned to hold.
  constexpr double tolerance = 0.01;
  ASSERT_TRUE(run_in(case_dir, "blockMesh", "log.blockMesh")) << file_text(case_dir + "/log.blockMesh");
  ASSERT_TRUE(run_in(case_dir, solver, "log.solver")) << file_text(case_dir + "/log.solver");
  const std::string log = file_text(case_dir + "/log.solver");

  // One parcel per row in each of the three steps, at the rows' positions; every position is
  // one of the design's.
  const std::vector<std::array<double, 3>> rows =
      table_positions(file_text(case_dir + "/constant/parcelInjectionProperties"));
  const std::vector<std::array<double, 3>> streams = stream_positions(file_text(case_dir + "/streams.csv"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(openfoam_test::numbers_after(log, "Added "), std::vector<double>(3, static_cast<double>(rows.size())));
  for (const auto& row : rows) {
    const bool designed =
        std::any_of(streams.begin(), streams.end(), [&](const auto& s) { return same_position(row, s, 1e-7); });
    EXPECT_TRUE(designed) << row[0] << " " << row[1] << " " << row[2];
  }
  const std::string step1 = case_dir + "/0.01/lagrangian/" + cloud;
  std::vector<std::array<double, 3>> parcels = openfoam_test::read_parcel_positions(step1 + "/positions");
  ASSERT_EQ(parcels.size(), rows.size());
  for (const auto& row : rows) {
    const auto found =
        std::find_if(parcels.begin(), parcels.end(), [&](const auto& p) { return same_position(p, row, 1e-9); });
    ASSERT_NE(found, parcels.end()) << "no parcel at " << row[0] << " " << row[1] << " " << row[2];
    parcels.erase(found);
  }
  if (!kinematic) {
    for (const double t : openfoam_test::read_parcel_values(step1 + "/T")) EXPECT_NEAR(t, 300, 1e-9);
  }

  // The mass introduced over the run is the design's mass flow x time, as the log and the
  // parcels themselves tell it, within 1 %; each size class's share within the plan's tolerance.
  const std::vector<double> introduced = openfoam_test::numbers_after(log, "mass introduced");
  ASSERT_FALSE(introduced.empty());
  EXPECT_NEAR(introduced.back(), design.mass_flow * run_time, 0.01 * design.mass_flow * run_time);
  const std::string end = case_dir + "/0.03/lagrangian/" + cloud;
  const std::vector<double> d = openfoam_test::read_parcel_values(end + "/d");
  const std::vector<double> n = openfoam_test::read_parcel_values(end + "/nParticle");
  const std::vector<double> rho = openfoam_test::read_parcel_values(end + "/rho");
  ASSERT_EQ(d.size(), 3 * rows.size());
  ASSERT_EQ(n.size(), d.size());
  ASSERT_EQ(rho.size(), d.size());
  std::vector<double> class_mass(design.class_diameters.size(), 0.0);
  double total = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const auto k = static_cast<std::size_t>(
        std::find_if(design.class_diameters.begin(), design.class_diameters.end(),
                     [&](float diameter) { return std::fabs(d[i] - diameter) < 1e-6 * diameter; }) -
        design.class_diameters.begin());
    ASSERT_LT(k, class_mass.size()) << "a parcel of diameter " << d[i];
    const double mass = n[i] * rho[i] * std::numbers::pi * d[i] * d[i] * d[i] / 6;
    class_mass[k] += mass;
    total += mass;
  }
  EXPECT_NEAR(total, design.mass_flow * run_time, 0.01 * design.mass_flow * run_time);
  for (std::size_t k = 0; k < class_mass.size(); ++k) {
    EXPECT_NEAR(class_mass[k] / total, design.class_fractions[k], tolerance * design.class_fractions[k])
        << "class " << k << " of " << design.class_diameters[k] << " m";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFoamRun,
    ::testing::Values(RunCase{"KinematicEqualStreams", OpenFoamKind::kinematic, equal_streams},
                      RunCase{"KinematicRosinRammler", OpenFoamKind::kinematic, rosin_rammler_streams},
                      RunCase{"ReactingEqualStreams", OpenFoamKind::reacting, equal_streams},
                      RunCase{"ReactingRosinRammler", OpenFoamKind::reacting, rosin_rammler_streams}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
