// Fresh temporary directories for tests, removed with their contents.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names of everything in the directory, sorted.
  std::vector<std::string> listing() const;

 private:
  std::string path_;
};

// `text` with every "{dir}" replaced by the directory's path: the expected text of a report
// that names a file of the directory.
std::string replace_dir(std::string text, const TempDir& dir);

}  // namespace test_support
