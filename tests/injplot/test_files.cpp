// Temporary directories, files and in-process runs of injplot for the tests.
#include "test_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "injplot/injplot.h"

namespace injplot_test {

TempDir::TempDir() {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() / ("injplot-test-" + std::to_string(entropy()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary directory");
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> TempDir::listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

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
  result.status = injplot::run_injplot(arguments, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

std::string injection_file(const std::vector<std::array<double, 3>>& points) {
  std::string text = "( x y z u v w diameter temperature mass-flow )\r\n";
  char record[200];
  for (const auto& p : points) {
    std::snprintf(record, sizeof record,
                  "( ( %17.9E %17.9E %17.9E   1.0000E+00   0.0000E+00   0.0000E+00   1.0000E-05   3.0000E+02   "
                  "1.0000E-07 ) )\r\n",
                  p[0], p[1], p[2]);
    text += record;
  }
  return text;
}

}  // namespace injplot_test
