// Whole runs on the normal road: the dialogue, both files and the exit status, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "injgen_runner.h"
#include "typical_files.h"

namespace e2e {
namespace {

using test_support::typical_files;

const std::string header = "( x y z u v w diameter temperature mass-flow )\r\n";

std::vector<std::string> typical_parameters(const std::string& points = "100", const std::string& diameter = "0.01") {
  return typical_records({{test_support::points_record, points}, {test_support::diameter_record, diameter}});
}

TEST(TypicalRun, DialogueFilesAndStatus) {
  TempDir dir;
  dir.write("params.txt", parameter_file(typical_parameters()));
  const RunResult run = run_injgen(dir, piped("params.txt\n\n"));

  EXPECT_EQ(run.out, dialogue_head() + typical_reports() + pause_prompt);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(dir.read("inj.dat"), typical_files().injection);
  EXPECT_EQ(dir.read("inj_origin.dat"), typical_files().origin);

  // What the files hold, worked out by hand.
  const std::vector<std::string> injection = records_of(dir.read("inj.dat"));
  const std::vector<std::string> origin = records_of(dir.read("inj_origin.dat"));
  ASSERT_EQ(injection.size(), 98u);
  ASSERT_EQ(origin.size(), 98u);
  EXPECT_EQ(injection[0] + "\r\n", header);
  EXPECT_EQ(origin[0] + "\r\n", header);
  const std::string tail = "   1.0000E+00   0.0000E+00   0.0000E+00   1.0000E-05   3.0000E+02   1.0000E-07 ) )";
  for (std::size_t j = 1; j < injection.size(); ++j) {
    SCOPED_TRACE(j);
    ASSERT_EQ(injection[j].size(), 124u);
    EXPECT_EQ(injection[j].substr(0, 4), "( ( ");
    EXPECT_EQ(injection[j].substr(42), tail);
    // The two files differ only in the coordinates.
    EXPECT_EQ(origin[j].substr(0, 4), "( ( ");
    EXPECT_EQ(origin[j].substr(42), tail);
    EXPECT_EQ(injection[j].substr(29, 13), "   0.0000E+00");
  }
  // The first row of the 11 x 11 block, five spacings below the centre, keeps its five middle
  // positions: the first is (-2t, -5t) about the origin and 0.5 further on each axis placed.
  EXPECT_EQ(origin[1].substr(4, 25), " -1.7725E-03  -4.4311E-03");
  EXPECT_EQ(injection[1].substr(4, 25), "  4.9823E-01   4.9557E-01");
  EXPECT_EQ(origin[97].substr(4, 25), "  1.7725E-03   4.4311E-03");
}

TEST(TypicalRun, TheBundledExampleRuns) {
  TempDir dir;
  dir.write("params.txt", source_file("examples/params.txt"));
  const RunResult run = run_injgen(dir, piped("params.txt\n\n"));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(dir.read("inj.dat"), typical_files().injection);
  EXPECT_EQ(dir.read("inj_origin.dat"), typical_files().origin);
}

TEST(TypicalRun, RedirectedStandardInputLeavesThePauseItsLine) {
  // The name is read byte by byte, so the empty second line reaches the pause and ends the run.
  TempDir dir;
  dir.write("params.txt", parameter_file(typical_parameters(), "\r\n"));
  const RunResult run = run_injgen(dir, redirected("params.txt\n\n"));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out.substr(run.out.size() - pause_prompt.size()), pause_prompt);
  EXPECT_EQ(run.out.find(pause_prompt), run.out.size() - pause_prompt.size());
}

// The end of the input at the pause ends it as an empty reply would: one prompt, complete
// files, status 0.
TEST(TypicalRun, ExhaustedInputAtThePauseEndsTheRun) {
  TempDir dir;
  dir.write("params.txt", parameter_file(typical_parameters()));
  const RunResult run = run_injgen(dir, piped("params.txt\n"));
  EXPECT_EQ(run.out, dialogue_head() + typical_reports() + pause_prompt);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.read("inj.dat"), typical_files().injection);
  EXPECT_EQ(dir.read("inj_origin.dat"), typical_files().origin);
}

TEST(TypicalRun, ZeroDiameterOverflowsTheRowReport) {
  TempDir dir;
  dir.write("params.txt", parameter_file(typical_parameters("100", "0")));
  const RunResult run = run_injgen(dir, piped("params.txt\n\n"));
  EXPECT_NE(run.out.find("number of points in a column or row =*****\r\n"
                         "  0.000000000000000E+000\r\n"
                         "Actual number of injection points =      0\r\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(dir.read("inj.dat"), header);
  EXPECT_EQ(dir.read("inj_origin.dat"), header);
}

// The sweep runs, nothing is stored, and both files get their header alone; the run ends as
// every run does, with a warning on the error stream.
TEST(TypicalRun, UnknownPlaneCodeWritesHeadersOnly) {
  const std::string line_end = windows_target ? "\r\n" : "\n";
  for (const std::string plane : {"XY", "x-y", "zx"}) {
    SCOPED_TRACE(plane);
    TempDir dir;
    std::vector<std::string> records = typical_parameters();
    records[1] = plane;
    dir.write("params.txt", parameter_file(records));
    const RunResult run = run_injgen(dir, piped("params.txt\n\n"));
    EXPECT_EQ(run.out, dialogue_head() +
                           "number of points in a column or row =   11\r\n"
                           "  8.862269056440426E-004\r\n"
                           "Actual number of injection points =      0\r\n"
                           " Thank you!\r\n" +
                           pause_prompt);
    EXPECT_EQ(run.err, "injgen: warning: the plane code '" + plane.substr(0, 2) +
                           "' is none of xy, xz and yz: no points were written" + line_end);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.read("inj.dat"), header);
    EXPECT_EQ(dir.read("inj_origin.dat"), header);
  }
}

}  // namespace
}  // namespace e2e
