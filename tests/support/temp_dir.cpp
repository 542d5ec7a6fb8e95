// Fresh temporary directories for tests, removed with their contents.
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace test_support {

namespace fs = std::filesystem;

// Makes a directory of random name under the system's temporary directory and keeps its path in
// path_, by which the other members reach the files. The destructor removes the whole tree, so a
// test must be done with its files before the object goes. Files are written and read in binary,
// so line ends stay as given on Windows too.
TempDir::TempDir() {
  // Made with create_directory, which fails on a name that exists: no two tests share one.
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("injgen-test-" + std::to_string(entropy()));
    std::error_code error;
    // A failure, be it a taken name or an unwritable place, gives false here instead of an
    // exception; the loop then draws another name.
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("no fresh temporary directory could be made");
}

TempDir::~TempDir() {
  // An exception leaving a destructor ends the program, so errors are dropped here.
  std::error_code ignored;
  // Read-only files in the directory must not stop the clean-up.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::exists(const std::string& name) const { return fs::exists(file(name)); }

std::vector<std::string> TempDir::listing() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // The directory iterator's order is unspecified; sorting makes listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string replace_dir(std::string text, const TempDir& dir) {
  const std::string marker = "{dir}";
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker)) {
    text.replace(at, marker.size(), dir.path());
  }
  return text;
}

}  // namespace test_support
