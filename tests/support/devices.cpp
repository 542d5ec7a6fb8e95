// The reserved device names as this machine has them.
#include "devices.h"

#include <filesystem>
#include <utility>

namespace test_support {

std::string absent_device() {
  const std::pair<const char*, const char*> devices[] = {
      {"LPT1", "/dev/lp0"}, {"LPT2", "/dev/lp1"}, {"COM2", "/dev/ttyS1"}, {"COM4", "/dev/ttyS3"}};
  for (const auto& [name, path] : devices) {
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) return name;
  }
  return {};
}

}  // namespace test_support
