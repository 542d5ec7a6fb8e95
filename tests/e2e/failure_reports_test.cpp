// Runs that end in a numbered report: what the console, the error stream and the files show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "injgen_runner.h"

namespace e2e {
namespace {

std::vector<std::string> parameters_with(std::size_t index, const std::string& value) {
  std::vector<std::string> records{"100", "xy", "0.0", "0.01", "0.5", "0.5", "1.0",
                                   "0.0", "0.0", "1.0e-5", "300.0", "1.0e-7", "inj.dat"};
  records[index] = value;
  return records;
}

// The first line of the error stream, without its line end.
std::string first_report_line(const std::string& err) { return err.substr(0, err.find("\r\r\n")); }

TEST(FailureReports, MissingParameterFile) {
  TempDir dir;
  const RunResult run = run_injgen(dir, piped("absent.txt\n\n"));
  EXPECT_EQ(run.out, dialogue_head());
  EXPECT_EQ(first_report_line(run.err), "kavrel: severe (29): file not found, unit 10, file " + dir.file("absent.txt"));
  EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
            "kavrel: severe (29): file not found, unit 10, file " + dir.file("absent.txt") + "\r\r\n");
  EXPECT_EQ(run.exit_status, 29);
  EXPECT_FALSE(dir.exists("inj.dat"));
}

TEST(FailureReports, EmptyConsoleInput) {
  TempDir dir;
  const RunResult run = run_injgen(dir, piped(""));
  EXPECT_EQ(run.out, dialogue_head());
  EXPECT_EQ(first_report_line(run.err), "kavrel: severe (24): end-of-file during read, unit -4, file CONIN$");
  EXPECT_EQ(run.exit_status, 24);
}

TEST(FailureReports, ParameterFileErrors) {
  struct Case {
    std::string name;
    std::string parameters;
    int number;
    std::string text;
  };
  const Case cases[] = {
      {"twelve records", parameter_file({"100", "xy", "0.0", "0.01", "0.5", "0.5", "1.0", "0.0", "0.0", "1.0e-5",
                                         "300.0", "1.0e-7"}),
       24, "end-of-file during read"},
      {"syntax", parameter_file(parameters_with(0, "N=100")), 59, "list-directed I/O syntax error"},
      {"byte-order mark", "\xEF\xBB\xBF" + parameter_file(parameters_with(0, "100")), 59,
       "list-directed I/O syntax error"},
      {"out of range", parameter_file(parameters_with(0, "2147483648")), 64, "input conversion error"},
      {"real overflow", parameter_file(parameters_with(3, "1e39")), 64, "input conversion error"},
      {"end-of-file record", parameter_file(parameters_with(0, "\x1a")), 24, "end-of-file during read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("p.txt", c.parameters);
    const RunResult run = run_injgen(dir, piped("p.txt\n\n"));
    EXPECT_EQ(run.out, dialogue_head());
    EXPECT_EQ(first_report_line(run.err), "kavrel: severe (" + std::to_string(c.number) + "): " + c.text +
                                              ", unit 10, file " + dir.file("p.txt"));
    EXPECT_EQ(run.exit_status, c.number);
    // Nothing is connected for output before the parameter file is read whole.
    EXPECT_FALSE(dir.exists("inj.dat"));
  }
}

TEST(FailureReports, ArrayTooLargeForItsSize) {
  TempDir dir;
  dir.write("p.txt", parameter_file(parameters_with(0, "600000000")));
  const RunResult run = run_injgen(dir, piped("p.txt\n\n"));
  EXPECT_EQ(run.out, dialogue_head());
  EXPECT_EQ(first_report_line(run.err), "kavrel: severe (179): Cannot allocate array - overflow on array size calculation.");
  EXPECT_EQ(run.exit_status, 179);
  // Both output files are connected, neither holds a record.
  EXPECT_EQ(dir.read("inj.dat"), "");
  EXPECT_EQ(dir.read("inj_origin.dat"), "");
}

TEST(FailureReports, NegativePointCountHasNoSquareRoot) {
  TempDir dir;
  dir.write("p.txt", parameter_file(parameters_with(0, "-5")));
  const RunResult run = run_injgen(dir, piped("p.txt\n\n"));
  EXPECT_EQ(run.out, dialogue_head());
  const std::string report = "\r\r\nrun-time error M6201: MATH\r\r\n- sqrt: DOMAIN error\r\r\n";
  EXPECT_EQ(run.err.substr(0, report.size()), report);
  EXPECT_EQ(run.exit_status, 3);
  EXPECT_TRUE(dir.exists("inj.dat"));
}

}  // namespace
}  // namespace e2e
