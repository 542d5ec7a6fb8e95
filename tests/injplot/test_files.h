// Temporary directories, files and in-process runs of injplot for the tests.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace injplot_test {

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  // The names of everything in the directory, sorted.
  std::vector<std::string> listing() const;

 private:
  std::filesystem::path path_;
};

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

}  // namespace injplot_test
