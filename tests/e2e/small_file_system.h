// A small file system to fill, for the tests of refused writes: a tmpfs of a chosen size.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace e2e {

// A tmpfs of `bytes` mounted on a directory, made for it, for as long as it lives; unusable
// where this process may not mount one (not root, or a container that forbids it).
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& directory, long bytes) : directory_(directory) {
    std::filesystem::create_directory(directory);
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string directory_;
  bool mounted_ = false;
};

}  // namespace e2e
