// Design runs (injgen [OPTION]... DESIGN.toml): the summary, the options, every format from the
// same streams, the mistakes of a design, files whole or not at all, and --design-of.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

using test_support::output_name_record;
using test_support::plane_record;
using test_support::points_record;

const std::string line_end = windows_target ? "\r\n" : "\n";

// 100 points asked of a 10 mm disc on a square grid: the parameter file's typical 97 points.
const std::string disc_design =
    "[output]\n"
    "fluent = \"disc.inj\"\n"
    "\n"
    "[[injector]]\n"
    "name = \"disc\"\n"
    "centre = [0.5, 0.5, 0.0]\n"
    "normal = [0, 0, 1]\n"
    "diameter = \"10 mm\"\n"
    "points = 100\n"
    "mass_flow = \"1 g/s\"\n"
    "temperature = \"300 K\"\n"
    "velocity = [1.0, 0, 0]\n"
    "sizes = \"10 um\"\n";

// What an OpenFOAM table and its entry need beside the disc's keys.
const std::vector<std::string> openfoam_sets = {
    "--set", "output.openfoam=table",  "--set", "output.openfoam_entry=entry", "--set", "injector.disc.density=1000",
    "--set", "openfoam.duration=0.03", "--set", "openfoam.time_step=0.01"};

RunResult run_with(const TempDir& dir, const std::vector<std::string>& arguments, RunOptions options = piped("")) {
  options.arguments = arguments;
  return run_injgen(dir, options);
}

// The nine numbers of each Fluent record "( (  x y z u v w d T m ) )" after the header.
std::vector<std::vector<double>> fluent_rows(const std::string& file) {
  std::vector<std::vector<double>> rows;
  for (std::size_t at = file.find("\r\n") + 2; at < file.size(); at = file.find("\r\n", at) + 2) {
    std::vector<double> row(9);
    const int read = std::sscanf(file.c_str() + at, "( ( %lf %lf %lf %lf %lf %lf %lf %lf %lf ) )", &row[0], &row[1],
                                 &row[2], &row[3], &row[4], &row[5], &row[6], &row[7], &row[8]);
    if (read != 9) break;
    rows.push_back(row);
  }
  return rows;
}

// The nine numbers of each CSV row after its injector's name, and the names.
std::vector<std::vector<double>> csv_rows(const std::string& file, std::vector<std::string>* names = nullptr) {
  std::vector<std::vector<double>> rows;
  for (std::size_t at = file.find('\n') + 1; at < file.size(); at = file.find('\n', at) + 1) {
    const std::size_t comma = file.find(',', at);
    if (names != nullptr) names->push_back(file.substr(at, comma - at));
    std::vector<double> row;
    const char* field = file.c_str() + comma;
    for (int i = 0; i < 9 && *field == ','; ++i) {
      char* end = nullptr;
      row.push_back(std::strtod(field + 1, &end));
      field = end;
    }
    EXPECT_EQ(*field, '\n');
    rows.push_back(row);
  }
  return rows;
}

// The sum of the rows' last numbers, the mass flows as written, as the summary shows it.
std::string written_sum(const std::vector<std::vector<double>>& rows) {
  long double sum = 0;
  for (const std::vector<double>& row : rows) sum += row.back();
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.7E", static_cast<double>(sum));
  return std::string(text, static_cast<std::size_t>(length));
}

std::string injector_line(const std::string& file, const std::string& counts, const std::string& mass) {
  return file + ": disc: " + counts + ", total mass flow " + mass + " kg/s" + line_end;
}

std::string file_line(const std::string& file, const std::string& streams, const std::string& designed,
                      const std::string& written) {
  return file + ": " + streams + " streams, total mass flow " + designed + " kg/s as designed, " + written +
         " kg/s as written" + line_end;
}

std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The main paths: the summary (the design's total beside the written fields' sum, worked out
// here from the files), -q, -o, --set in its order, and every format named written in one run.
TEST(DesignRun, SummaryOptionsAndFormats) {
  const std::string typical = "97 points x 1 class = 97 streams";
  const struct {
    std::vector<std::string> arguments;
    std::string fluent;  // the Fluent file's name, empty for none
    std::string counts;
    std::string streams;
    std::string mass;
    std::vector<std::string> listing;
    bool quiet = false;
  } rows[] = {
      {{"disc.toml"}, "disc.inj", typical, "97", "1.0000", {"disc.inj", "disc.toml"}},
      {{"-q", "disc.toml"}, "disc.inj", typical, "97", "1.0000", {"disc.inj", "disc.toml"}, true},
      {{"disc.toml", "-o", "other.inj"}, "other.inj", typical, "97", "1.0000", {"disc.toml", "other.inj"}},
      // -o is the last word on the Fluent file, whatever --set says before or after it.
      {{"-o", "other.inj", "disc.toml", "--set", "output.fluent=set.inj"},
       "other.inj",
       typical,
       "97",
       "1.0000",
       {"disc.toml", "other.inj"}},
      // Later --set over earlier ones; a sunflower has exactly the points asked for.
      {{"disc.toml", "--set", "injector.disc.points=50", "--set", "injector.disc.points=12", "--set",
        "injector.disc.packing=sunflower", "--set", "injector.disc.mass_flow=2g/s", "--set", "output.fluent=s.inj"},
       "s.inj",
       "12 points x 1 class = 12 streams",
       "12",
       "2.0000",
       {"disc.toml", "s.inj"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments.back());
    TempDir dir;
    dir.write("disc.toml", disc_design);
    const RunResult run = run_with(dir, row.arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(visible_listing(dir), row.listing);
    const std::vector<std::vector<double>> records = fluent_rows(dir.read(row.fluent));
    EXPECT_EQ(std::to_string(records.size()), row.streams);
    const std::string expected =
        row.quiet ? ""
                  : injector_line(row.fluent, row.counts, row.mass + "E-03") +
                        file_line(row.fluent, row.streams, row.mass + "000E-03", written_sum(records));
    EXPECT_EQ(run.out, expected);
  }

  // Every format at once: the same streams in each, the OpenFOAM table one row for each of the
  // equal streams, and the entry's file; --check says all of it and creates nothing.
  TempDir dir;
  dir.write("disc.toml", disc_design);
  const std::vector<std::string> all = with({"disc.toml", "--set", "output.csv=disc.csv"}, openfoam_sets);
  const RunResult check = run_with(dir, with({"--check"}, all));
  EXPECT_EQ(check.exit_status, 0) << check.err;
  EXPECT_EQ(visible_listing(dir), std::vector<std::string>{"disc.toml"});
  const RunResult run = run_with(dir, all);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(visible_listing(dir), (std::vector<std::string>{"disc.csv", "disc.inj", "disc.toml", "entry", "table"}));
  const std::vector<std::vector<double>> records = fluent_rows(dir.read("disc.inj"));
  const std::vector<std::vector<double>> csv = csv_rows(dir.read("disc.csv"));
  EXPECT_EQ(records, csv);
  const std::string table = dir.read("table");
  std::size_t table_rows = 0;
  for (std::size_t at = table.find("\n(\n"); (at = table.find("\n(", at + 1)) != std::string::npos;) ++table_rows;
  EXPECT_EQ(table_rows, 97u);
  const std::string entry = dir.read("entry");
  EXPECT_NE(entry.find("inputFile        \"table\";"), std::string::npos) << entry;
  EXPECT_NE(entry.find("massTotal        2.5e-05;"), std::string::npos) << entry;  // 1 g/s for 0.025 s
  const std::string summary = injector_line("disc.inj", typical, "1.0000E-03") +
                              file_line("disc.inj", "97", "1.0000000E-03", written_sum(records)) +
                              injector_line("table", typical, "1.0000E-03");
  EXPECT_EQ(run.out.substr(0, summary.size()), summary);
  const std::string csv_summary =
      injector_line("disc.csv", typical, "1.0000E-03") + file_line("disc.csv", "97", "1.0000000E-03", written_sum(csv));
  EXPECT_EQ(run.out.substr(run.out.size() - csv_summary.size()), csv_summary);
  EXPECT_NE(run.out.find(line_end + "entry: the injection-model entry of table" + line_end), std::string::npos);
  EXPECT_EQ(check.out, [&] {
    std::string would;
    for (std::size_t at = 0; at < run.out.size(); at = run.out.find('\n', at) + 1)
      would += "would write " + run.out.substr(at, run.out.find('\n', at) + 1 - at);
    return would;
  }());

  // The entry on standard output, and the summary then on standard error when a file goes there.
  TempDir entry_dir;
  entry_dir.write("disc.toml", disc_design);
  const RunResult printed = run_with(entry_dir, with({"-q", "--print-openfoam-entry", "disc.toml"}, openfoam_sets));
  EXPECT_EQ(printed.exit_status, 0) << printed.err;
  EXPECT_EQ(printed.out, entry_dir.read("entry") + line_end);
  const RunResult checked =
      run_with(entry_dir, with({"--check", "-q", "--print-openfoam-entry", "disc.toml"}, openfoam_sets));
  EXPECT_EQ(checked.exit_status, 0) << checked.err;
  EXPECT_EQ(checked.out, printed.out);
  const RunResult streamed = run_with(entry_dir, {"disc.toml", "-o", "-"});
  EXPECT_EQ(streamed.exit_status, 0);
  EXPECT_EQ(fluent_rows(streamed.out), records);
  EXPECT_EQ(streamed.err.rfind("standard output: disc: 97 points", 0), 0u) << streamed.err;
}

// Every mistake, in the design, its overrides or the command line, is a line on standard error
// (the design's with its place) and a failure status, and creates nothing.
TEST(DesignRun, MistakesCreateNothing) {
  const struct {
    std::string design;  // in place of the disc's; empty: the disc
    std::vector<std::string> arguments;
    std::string err;  // the whole of standard error, every line but the usage's pointer after "injgen: "
    long long status;
  } rows[] = {
      {"[output]\nfluent = \"disc.inj\"\n\n[[injector]]\nname = \"disc\"\ndiameter = 0.01\ndiamter = 0.01\n",
       {"disc.toml"},
       "disc.toml:4:1: missing key 'centre' in injector 'disc'\n"
       "disc.toml:4:1: missing key 'normal' in injector 'disc'\n"
       "disc.toml:4:1: injector 'disc' has neither 'points' nor 'spacing': give one\n"
       "disc.toml:4:1: missing key 'mass_flow' in injector 'disc'\n"
       "disc.toml:4:1: missing key 'temperature' in injector 'disc'\n"
       "disc.toml:4:1: missing key 'velocity' in injector 'disc'\n"
       "disc.toml:4:1: missing key 'sizes' in injector 'disc'\n"
       "disc.toml:7:1: unknown key 'diamter' in injector 'disc' (did you mean 'diameter'?)\n",
       1},
      {"[output\n", {"disc.toml"}, "disc.toml:1:8: Error while parsing table header: expected ']', saw '\\n'\n", 1},
      {"",
       {"disc.toml", "--set", "injector.disc.diameter=3furlongs"},
       "--set injector.disc.diameter=3furlongs: 'diameter' in injector 'disc' is a length (m, mm, um or µm): "
       "\"3furlongs\" names the unknown unit 'furlongs'\n",
       1},
      {"",
       {"disc.toml", "--set", "injector.nozzle.points=5"},
       "--set injector.nozzle.points=5: the design has no injector named 'nozzle'\n",
       1},
      {"",
       {"disc.toml", "--set", "output.csv=disc.inj"},
       "disc.inj: the Fluent file and the CSV file would be one file\n",
       1},
      {"", {"disc.toml", "-o", "disc.toml"}, "disc.toml: the Fluent file would be the design disc.toml\n", 1},
      {"", {"disc.toml", "--set", "output.csv=no/disc.csv"}, "no/disc.csv: the folder no does not exist\n", 29},
      {"",
       {"disc.toml", "--print-openfoam-entry"},
       "disc.toml: --print-openfoam-entry: the design writes no OpenFOAM table (output.openfoam)\n",
       1},
      {"", {"nosuch.toml"}, "nosuch.toml: No such file or directory\n", 29},
      {"",
       {"disc.toml", "--origin", "o.dat"},
       "option '--origin' is for a parameter file: a design names its files in its [output] table\n"
       "Try 'injgen --help' for more information.\n",
       2},
      {"",
       {"params.txt", "--set", "output.csv=x.csv"},
       "option '--set' is for a design (a file whose name ends in .toml)\n"
       "Try 'injgen --help' for more information.\n",
       2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.err);
    TempDir dir;
    dir.write("disc.toml", row.design.empty() ? disc_design : row.design);
    dir.write("params.txt", test_support::typical_parameter_file());
    const RunResult run = run_with(dir, row.arguments);
    std::string expected;
    for (std::size_t at = 0; at < row.err.size(); at = row.err.find('\n', at) + 1) {
      const std::string line = row.err.substr(at, row.err.find('\n', at) - at);
      expected += (line.rfind("Try ", 0) == 0 ? "" : "injgen: ") + line + line_end;
    }
    if (windows_target && row.err.find("No such file") != std::string::npos) {
      expected = expected.substr(0, expected.find(": No such file") + 2);  // the system's own words follow
      EXPECT_EQ(run.err.rfind(expected, 0), 0u) << run.err;
    } else {
      EXPECT_EQ(run.err, expected);
    }
    EXPECT_EQ(run.exit_status, row.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(listing_with_dot_files(dir), (std::vector<std::string>{"disc.toml", "params.txt"}));
  }
}

// A design whose written positions repeat (a million points asked of the disc at 5 digits):
// --check warns and says 1, --strict refuses and writes nothing, a plain run warns and writes.
TEST(DesignRun, WarningsUnderCheckAndStrict) {
  TempDir dir;
  dir.write("disc.toml", disc_design);
  const std::vector<std::string> dense = {"disc.toml", "--set", "injector.disc.points=1000000", "--digits", "5"};
  const RunResult check = run_with(dir, with({"--check", "-q"}, dense));
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err.rfind("injgen: warning: disc.inj: ", 0), 0u) << check.err;
  EXPECT_NE(check.err.find("--digits 6"), std::string::npos) << check.err;
  const RunResult strict = run_with(dir, with({"--strict"}, dense));
  EXPECT_EQ(strict.exit_status, 1);
  EXPECT_EQ(strict.err, check.err + "injgen: --strict: 1 warning given, so nothing was written" + line_end);
  EXPECT_EQ(visible_listing(dir), std::vector<std::string>{"disc.toml"});
  const RunResult plain = run_with(dir, with({"-q"}, dense));
  EXPECT_EQ(plain.exit_status, 0);
  EXPECT_EQ(plain.err, check.err);
  EXPECT_TRUE(dir.exists("disc.inj"));

  // An OpenFOAM table that cannot give a size class its share: of 5, 42.5 and 80 um, Rosin-Rammler
  // about 30 um, the largest class carries so little of a laminar profile's rim mass that none of
  // its streams gets a row, and OpenFOAM would inject none of it.
  TempDir table_dir;
  std::string skewed_design = disc_design;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"points = 100", "points = 20"},
                                 {"velocity = [1.0, 0, 0]", "velocity = { speed = \"20 m/s\", profile = \"laminar\" }"},
                                 {"sizes = \"10 um\"",
                                  "sizes = { distribution = \"rosin-rammler\", min = \"5 um\", max = \"80 um\", "
                                  "mean = \"30 um\", spread = 3.5, classes = 3 }"}}) {
    skewed_design.replace(skewed_design.find(from), from.size(), to);
  }
  table_dir.write("disc.toml", skewed_design);
  const std::vector<std::string> skewed = with({"--strict", "disc.toml"}, openfoam_sets);
  const RunResult refused = run_with(table_dir, skewed);
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.err.rfind("injgen: warning: table: ", 0), 0u) << refused.err;
  EXPECT_NE(refused.err.find(" share of the mass 100.00 % off the design's, beyond the tolerance of 1.00 %"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(visible_listing(table_dir), std::vector<std::string>{"disc.toml"});
}

// A disc of `points` of `packing` at `centre` (x), `diameter` wide, named `name`, with two sizes.
std::string injector_table(const std::string& name, const std::string& centre, const std::string& diameter,
                           const std::string& points, const std::string& packing) {
  return "[[injector]]\nname = \"" + name + "\"\ncentre = [" + centre + ", 0.5, 0.0]\nnormal = [0, 0, 1]\n" +
         "diameter = \"" + diameter + "\"\npoints = " + points + "\npacking = \"" + packing +
         "\"\nmass_flow = \"1 g/s\"\ntemperature = \"300 K\"\nvelocity = [1.0, 0, 0]\n"
         "sizes = { distribution = \"table\", diameters = [\"20 um\", \"40 um\"], fractions = [0.4, 0.6] }\n";
}

// The repeat warning counts points, not streams (a point's two sizes share its position), whose
// written position is an earlier point's, exactly: against the positions read from the file, and
// against twin sunflowers, of exactly so many points each, whose second one repeats the first
// point for point (more points than one part of the count holds).
TEST(DesignRun, RepeatsAreCountedOfWrittenPointsExactly) {
  {
    TempDir dir;
    dir.write("dense.toml", "[output]\nfluent = \"dense.inj\"\ndigits = 5\n\n" +
                                injector_table("dense", "0.5", "1 mm", "20000", "square"));
    const RunResult run = run_with(dir, {"-q", "dense.toml"});
    EXPECT_EQ(run.exit_status, 0);
    const std::string file = dir.read("dense.inj");
    std::set<std::string> positions;
    std::size_t streams = 0;
    for (std::size_t at = file.find("\r\n") + 2; at < file.size(); at = file.find("\r\n", at) + 2, ++streams) {
      positions.insert(file.substr(at + 4, std::size_t{3} * 12));  // "( ( " and three fields of 5 digits
    }
    ASSERT_EQ(streams % 2, 0u);
    const std::size_t points = streams / 2;
    ASSERT_GT(points, positions.size());
    const std::string counted = std::to_string(points - positions.size()) + " of " + std::to_string(points) +
                                " points repeat the position of an earlier point";
    EXPECT_EQ(run.err.rfind("injgen: warning: dense.inj: " + counted + " (the records hold 5 significant digits; ", 0),
              0u)
        << run.err;
  }
  TempDir dir;
  dir.write("twins.toml", "[output]\nfluent = \"twins.inj\"\ndigits = 9\n\n" +
                              injector_table("a", "0.5", "10 mm", "600000", "sunflower") + "\n" +
                              injector_table("b", "0.5", "10 mm", "600000", "sunflower") + "\n" +
                              injector_table("apart", "0.7", "10 mm", "1000", "sunflower"));
  const RunResult run = run_with(dir, {"--check", "-q", "twins.toml"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "injgen: warning: twins.inj: 600000 of 1201000 points repeat the position of an earlier point (the "
            "records hold 9 significant digits; no number of digits tells them apart)" +
                line_end);
}

// Columns written unevenly are told of a square grid in a coordinate plane: 100000 points of a
// 10 mm disc are 0.01 sqrt(pi / 400000) = 2.8025E-05 apart, and 5 digits of 0.5 step by 1E-05, so
// neighbouring columns are written 2 or 3 steps apart. A hexagonal grid has no columns of one
// spacing, and a tilted square grid none along an axis: neither is told of.
TEST(DesignRun, UnevenColumnsOfASquareGridInACoordinatePlane) {
  const std::string uneven =
      "injgen: warning: grid.inj: injector 'disc': neighbouring columns are written 2.0000E-05 to 3.0000E-05 apart "
      "for a spacing of 2.8025E-05 (the records hold 5 significant digits; --digits 6 writes them evenly)" +
      line_end;
  const struct {
    std::vector<std::string> sets;
    std::string err;
  } rows[] = {
      {{}, uneven},
      {{"--set", "injector.disc.normal=[0,0,-1]"}, uneven},
      {{"--set", "injector.disc.packing=hexagonal"}, ""},
      {{"--set", "injector.disc.normal=[0,0.6,0.8]"}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.sets.empty() ? "as it is" : row.sets.back());
    TempDir dir;
    dir.write("disc.toml", disc_design);
    const RunResult run = run_with(dir, with({"--check", "-q", "disc.toml", "--set", "injector.disc.points=100000",
                                              "-o", "grid.inj", "--digits", "5"},
                                             row.sets));
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.exit_status, row.err.empty() ? 0 : 1);
  }
}

// A refused write, a signal or a fault while the files are written leaves every earlier file
// as it was and no temporary behind, whichever file it strikes.
TEST(DesignRun, EarlierFilesStayWhole) {
  const struct {
    std::string rule;
    std::string err;   // its beginning
    long long status;  // -1: ended by SIGTERM
  } rows[] = {
      {"pwrite/.disc.csv*@2:ENOSPC", "injgen: disc.csv: ", 38},
      {"pwrite/.disc.inj*@3:EIO", "injgen: disc.inj: ", 38},
      {"open/.table*@1:EACCES", "injgen: table: ", 9},
      {"pwrite/.table*@2:segv", "injgen: processor fault: Program Exception - access violation (157)", 157},
      {"pwrite/.disc.inj*@2:TERM", "injgen: ended by ", -1},
      {"rename/disc.inj@1:EIO", "injgen: disc.inj: ", 38},
  };
  const std::vector<std::string> names = {"disc.csv", "disc.inj", "entry", "table"};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rule);
    TempDir dir;
    dir.write("disc.toml", disc_design);
    for (const std::string& name : names) dir.write(name, "an earlier " + name + "\n");
    RunOptions options = with_test_hooks(piped(""), "INJGEN_TEST_FAIL=" + row.rule);
    const RunResult run = run_with(
        dir, with({"disc.toml", "--set", "output.csv=disc.csv", "--set", "injector.disc.points=100000"}, openfoam_sets),
        options);
    EXPECT_EQ(run.err.rfind(row.err, 0), 0u) << run.err;
    if (row.status >= 0) {
      EXPECT_EQ(run.exit_status, row.status);
    } else if (windows_target) {
      EXPECT_EQ(run.exit_status, interrupted_status());
    } else {
      EXPECT_EQ(run.signal, SIGTERM);
    }
    std::size_t replaced = 0;
    for (const std::string& name : names) replaced += dir.read(name) != "an earlier " + name + "\n" ? 1 : 0;
    // A refused rename leaves the files renamed before it new, and the rest as they were.
    if (row.rule.rfind("rename", 0) != 0) {
      EXPECT_EQ(replaced, 0u);
    }
    EXPECT_EQ(listing_with_dot_files(dir),
              (std::vector<std::string>{"disc.csv", "disc.inj", "disc.toml", "entry", "table"}));
  }
}

// The design of a parameter file writes its injection file byte for byte: the shipped example
// and parameter files of each plane, with more points and another name.
TEST(DesignRun, DesignOfAParameterFileWritesItsInjectionFile) {
  const std::vector<std::string> parameter_files = {
      source_file("examples/params.txt"),
      test_support::typical_parameter_file({{plane_record, "xz"}, {4, "-3.0"}, {5, "7.5"}}),
      test_support::typical_parameter_file(
          {{plane_record, "yz"}, {points_record, "1000"}, {output_name_record, "'disc.dat'"}}),
  };
  for (const std::string& parameters : parameter_files) {
    SCOPED_TRACE(parameters);
    TempDir scripted, designed;
    scripted.write("params.txt", parameters);
    designed.write("params.txt", parameters);
    ASSERT_EQ(run_with(scripted, {"-q", "params.txt"}).exit_status, 0);
    const RunResult design = run_with(designed, {"--design-of", "params.txt"});
    ASSERT_EQ(design.exit_status, 0) << design.err;
    EXPECT_EQ(design.err, "");
    designed.write("params.toml", design.out);
    const RunResult run = run_with(designed, {"-q", "params.toml"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string name = parameters.find("disc.dat") != std::string::npos ? "disc.dat" : "inj.dat";
    EXPECT_TRUE(designed.read(name) == scripted.read(name)) << name << " differs from the parameter file's";
  }
  // It runs nothing else: another option or file beside it is a wrong command line.
  TempDir dir;
  dir.write("params.txt", test_support::typical_parameter_file());
  const RunResult run = run_with(dir, {"--design-of", "params.txt", "-q"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.err.rfind("injgen: option '--design-of' takes no other option and no other file", 0), 0u) << run.err;
}

// The example designs run, and each one's Fluent file and CSV hold the same streams: the same
// values to their digits, every stream's injector named.
TEST(DesignRun, ExamplesWriteTheSameStreamsToFluentAndCsv) {
  for (const std::string example : {"hollow-cone", "slot", "two-nozzles"}) {
    SCOPED_TRACE(example);
    TempDir dir;
    dir.write(example + ".toml", source_file("examples/" + example + ".toml"));
    const RunResult run = run_with(dir, {"-q", example + ".toml", "--set", "output.csv=" + example + ".csv"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> injectors;
    const std::vector<std::vector<double>> csv = csv_rows(dir.read(example + ".csv"), &injectors);
    const std::vector<std::vector<double>> records = fluent_rows(dir.read(example + ".inj"));
    ASSERT_EQ(csv.size(), records.size());
    EXPECT_GT(records.size(), 1000u);
    // At 7 digits both files hold the same decimal; where the design leaves the digits to injgen,
    // the records' 9 digits and the CSV's shortest text read back as the same single-precision
    // value.
    const bool same_decimal = example != "slot";
    for (std::size_t i = 0; i < records.size(); ++i) {
      for (std::size_t k = 0; k < 9; ++k) {
        if (same_decimal) {
          ASSERT_EQ(records[i][k], csv[i][k]) << "stream " << i << " field " << k;
        } else {
          ASSERT_EQ(static_cast<float>(records[i][k]), static_cast<float>(csv[i][k]))
              << "stream " << i << " field " << k;
        }
      }
    }
    const std::string first = example == "two-nozzles" ? "left" : example == "slot" ? "slot" : "cone";
    EXPECT_EQ(injectors.front(), first);
  }
}

}  // namespace
}  // namespace e2e
