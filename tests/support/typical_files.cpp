// The two files of the typical run as tests/fixtures keeps them, byte for byte.
#include "typical_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {
namespace {

std::string fixture(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(INJGEN_FIXTURE_DIR) / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no fixture " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

const TypicalFiles& typical_files() {
  static const TypicalFiles files{fixture("inj.dat"), fixture("inj_origin.dat")};
  return files;
}

}  // namespace test_support
