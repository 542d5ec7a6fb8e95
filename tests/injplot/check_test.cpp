// --check: the summary and a verdict for each file, and a status a script can act on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "test_files.h"

namespace injplot_test {
namespace {

std::string grid_file(const std::vector<double>& columns, const char* temperature = "300") {
  std::string text = "( x y z temperature mass-flow )\n";
  char line[160];
  for (double y : columns) {
    for (double x : columns) {
      (void)std::snprintf(line, sizeof line, "( ( %.9g %.9g 0 %s 1e-7 ) )\n", x, y, temperature);  // fits
      text += line;
    }
  }
  return text;
}

TEST(Check, VerdictsAndStatuses) {
  const std::string header = "( x y z u v w diameter temperature mass-flow )\r\n";
  std::string repeated = fixture("inj.dat");
  const std::size_t second = repeated.find('\n', repeated.find('\n') + 1) + 1;
  repeated += repeated.substr(header.size(), second - header.size());  // the first point once more
  std::string non_finite = grid_file({0, 1, 2, 3});
  non_finite.replace(non_finite.find("300"), 3, "NaN");
  non_finite += "( ( Infinity 1 0 300 1e-7 ) )\n";
  const struct {
    const char* what;
    std::string text;
    std::string verdict;  // after "check FILE: "
  } cases[] = {
      {"the typical run", fixture("inj.dat"), "sound"},
      {"the typical origin file", fixture("inj_origin.dat"), "sound"},
      {"a repeated position", repeated, "not sound: 1 point repeats an earlier position"},
      {"values that are not finite", non_finite, "not sound: 2 values not finite (x, temperature)"},
      {"columns 2e-5 and 3e-5 apart", grid_file({0.49557, 0.4956, 0.49563, 0.49566, 0.49569, 0.49571, 0.49574}),
       "not sound: uneven gaps along x: 2e-05 to 3e-05 about a median of 3e-05 (33 % off); uneven gaps along y: "
       "2e-05 to 3e-05 about a median of 3e-05 (33 % off)"},
      // A gap twice the median stands 100 % off it, written so rather than 1e+02.
      {"one column missing", grid_file({0, 1, 2, 3, 5, 6, 7}),
       "not sound: uneven gaps along x: 1 to 2 about a median of 1 (100 % off); uneven gaps along y: 1 to 2 about a "
       "median of 1 (100 % off)"},
      {"no points", header, "not sound: no points"},
      {"a damaged file", header + "( ( 1 2 3 ) )\r\n", "not sound: unreadable ({file}:2: expected 9 numbers, found 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("f.dat", c.text);
    const RunResult result = run({"--check", dir.file("f.dat")});
    const bool sound = c.verdict == "sound";
    EXPECT_EQ(result.status, sound ? 0 : 1);
    std::string verdict = c.verdict;
    if (verdict.find("{file}") != std::string::npos) verdict.replace(verdict.find("{file}"), 6, dir.file("f.dat"));
    const std::string line = "check " + dir.file("f.dat") + ": " + verdict + "\n";
    EXPECT_EQ(result.out.size() >= line.size() ? result.out.substr(result.out.size() - line.size()) : result.out, line)
        << result.out;
    if (c.what != std::string("a damaged file")) {
      EXPECT_EQ(result.out.rfind(dir.file("f.dat") + "\n  points", 0), 0u) << result.out;  // the summary first
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_EQ(result.err, "injplot: " + dir.file("f.dat") + ":2: expected 9 numbers, found 3\n");
    }
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"f.dat"});  // no picture
  }
}

// A grid of `columns` x `rows` points (5 x 4), `classes` streams at each (diameters 1e-5, 2e-5 ...), written by rows
// along y in Fluent's form or as injgen's CSV; `merged` writes the point (1, 0) as (0, 0), as too
// few digits would.
std::string classes_file(bool csv, int classes, bool merged, int columns = 5, int rows = 4) {
  std::string text = csv ? "injector,x (m),y (m),z (m),u (m/s),v (m/s),w (m/s),d (m),T (K),mdot (kg/s)\n"
                         : "( x y z u v w diameter temperature mass-flow )\n";
  char line[200];
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      for (int k = 1; k <= classes; ++k) {
        const int written_x = merged && x == 1 && y == 0 ? 0 : x;
        (void)std::snprintf(line, sizeof line,
                            csv ? "cone,%d,%d,0,0,0,1,%de-5,300,1e-7\n" : "( ( %d %d 0 0 0 1 %de-5 300 1e-7 ) )\n",
                            written_x, y, k);
        text += line;
      }
    }
  }
  return text;
}

TEST(Check, SizeClassesAreNoRepeatsButTheirMergedStreamsAre) {
  const struct {
    const char* what;
    int classes;
    bool merged;
    std::size_t positions, repeated, repeated_records;
    std::string verdict;      // after "check FILE: "
    std::string repeat_line;  // the summary's repeated positions, up to its share of the mass flow
  } cases[] = {
      // 60 streams at 20 positions: 40 share a position, each of its own diameter there.
      {"three classes at each position", 3, false, 20, 40, 0, "sound",
       "40 points stand where an earlier point stands already, 40 of them size classes, of a diameter no earlier "
       "point there has ("},
      // (0, 0) holds 6 streams, two of each diameter: 3 repeat, the other 38 of 41 are classes.
      {"three classes, one position merged", 3, true, 19, 41, 3, "not sound: 3 points repeat an earlier position",
       "41 points stand where an earlier point stands already, 38 of them size classes, of a diameter no earlier "
       "point there has ("},
      // One diameter everywhere, as a parameter file's output: every shared point repeats.
      {"one diameter, one position merged", 1, true, 19, 1, 1, "not sound: 1 point repeats an earlier position",
       "1 point stands where an earlier point stands already ("},
  };
  for (const auto& c : cases) {
    for (bool csv : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (csv ? ", CSV" : ", Fluent"));
      TempDir dir;
      dir.write("f", classes_file(csv, c.classes, c.merged));
      // Judged after two rows, it is measured as read; small, it is held in memory.
      const std::size_t two_rows = 10 * static_cast<std::size_t>(c.classes);
      for (std::size_t first : {two_rows, std::size_t{1} << 16}) {
        const injplot::FileSummary summary = injplot::summarise_file(dir.file("f"), {0, 1 << 18, 100, first});
        EXPECT_EQ(summary.measuring == injplot::Measuring::as_read, first == two_rows);
        EXPECT_EQ(summary.positions, c.positions);
        EXPECT_EQ(summary.repeated, c.repeated);
        EXPECT_EQ(summary.repeated_records, c.repeated_records);
      }
      const RunResult result = run({"--check", dir.file("f")});
      EXPECT_EQ(result.status, c.verdict == "sound" ? 0 : 1);
      EXPECT_NE(result.out.find("check " + dir.file("f") + ": " + c.verdict + "\n"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("  repeated positions  " + c.repeat_line), std::string::npos) << result.out;
    }
  }
}

// Shuffled, a file of more streams than the store sorts at once is held in memory in several
// batches, a position's classes in different ones: they are told from repeats all the same.
TEST(Check, SizeClassesAcrossTheStoresBatches) {
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "one position merged" : "none merged");
    const std::string text = classes_file(false, 3, merged, 200, 120);  // 72,000 streams
    std::vector<std::string> lines;
    for (std::size_t at = text.find('\n') + 1; at < text.size();) {
      const std::size_t end = text.find('\n', at) + 1;
      lines.push_back(text.substr(at, end - at));
      at = end;
    }
    std::mt19937_64 random(7);
    std::shuffle(lines.begin(), lines.end(), random);
    std::string shuffled = text.substr(0, text.find('\n') + 1);
    for (const std::string& line : lines) shuffled += line;
    TempDir dir;
    dir.write("f", shuffled);
    const injplot::FileSummary summary = injplot::summarise_file(dir.file("f"), {});
    EXPECT_EQ(summary.measuring, injplot::Measuring::in_memory);
    EXPECT_EQ(summary.positions, merged ? 23999u : 24000u);
    EXPECT_EQ(summary.repeated, merged ? 48001u : 48000u);
    EXPECT_EQ(summary.repeated_records, merged ? 3u : 0u);
  }
}

TEST(Check, OneUnsoundFileAmongSoundOnesFailsTheRun) {
  TempDir dir;
  dir.write("a.dat", fixture("inj.dat"));
  dir.write("b.dat", "( x y z )\n");
  dir.write("c.dat", fixture("inj_origin.dat"));
  const RunResult result = run({"--check", dir.file("a.dat"), dir.file("b.dat"), dir.file("c.dat")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("check " + dir.file("a.dat") + ": sound\n"), std::string::npos);
  EXPECT_NE(result.out.find("check " + dir.file("b.dat") + ": not sound: no points\n"), std::string::npos);
  EXPECT_NE(result.out.find("check " + dir.file("c.dat") + ": sound\n"), std::string::npos);
  EXPECT_LT(result.out.find(dir.file("a.dat") + ": sound"), result.out.find(dir.file("c.dat") + "\n  points"));
}

}  // namespace
}  // namespace injplot_test
