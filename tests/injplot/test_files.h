// Temporary directories, files and in-process runs of injplot for the tests.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "injplot/measures/file_summary.h"
#include "temp_dir.h"

namespace injplot_test {

using test_support::TempDir;

// The bytes of a fixture: a file that injgen wrote for the typical run (examples/params.txt).
std::string fixture(const std::string& name);

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs injplot in this process with `arguments`.
RunResult run(const std::vector<std::string>& arguments);

// An injection file in injgen's form, with coordinates to ten digits: the header, then one
// record per point with the particle fields of the typical run.
std::string injection_file(const std::vector<std::array<double, 3>>& points);

// Every distinct position of `file`, in the order for_each_position gives them.
std::vector<injplot::Position> positions_of(const injplot::FileSummary& file);

}  // namespace injplot_test
