// --check: the summary and a verdict for each file, and a status a script can act on.
#include <gtest/gtest.h>

#include <cstdio>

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
