// Temporary directories, files and in-process runs of injplot for the tests.
#include "test_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "injplot/injplot.h"

namespace injplot_test {

// Gives the tests their inputs and gathers what a run or a summary hands back. Fixtures are read
// as raw bytes, so CR LF line ends reach the test unchanged, and a fixture that cannot be opened
// throws instead of passing as empty text.
std::string fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(INJPLOT_FIXTURE_DIR) / name, std::ios::binary);
  if (!in) throw std::runtime_error("no fixture " + name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

RunResult run(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  RunResult result;
  // Output and messages go to separate string streams, so a test can compare each exactly.
  result.status = injplot::run_injplot(arguments, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

std::string injection_file(const std::vector<std::array<double, 3>>& points) {
  std::string text = "( x y z u v w diameter temperature mass-flow )\r\n";
  // A finite coordinate takes exactly 17 characters, even as -1.234567890E+100, so a record is 141
  // characters and fits with its terminator.
  char record[200];
  for (const auto& p : points) {
    (void)std::snprintf(record, sizeof record,
                        "( ( %17.9E %17.9E %17.9E   1.0000E+00   0.0000E+00   0.0000E+00   1.0000E-05   3.0000E+02   "
                        "1.0000E-07 ) )\r\n",
                        p[0], p[1], p[2]);
    text += record;
  }
  return text;
}

std::vector<injplot::Position> positions_of(const injplot::FileSummary& file) {
  std::vector<injplot::Position> positions;
  injplot::for_each_position(file, [&](const injplot::Position& position) { positions.push_back(position); });
  return positions;
}

}  // namespace injplot_test
