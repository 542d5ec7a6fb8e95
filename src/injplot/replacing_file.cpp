// Writing a file so that it is either wholly new or left as it was, never half written.
#include "injplot/replacing_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace injplot {
namespace {

std::string random_suffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  char text[17];
  (void)std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));  // 16 digits: fits
  return text;
}

}  // namespace

std::string replace_file(const std::filesystem::path& target_name, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path target = target_name;
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    target = fs::weakly_canonical(target, error);
    if (error) return "cannot follow the link " + target_name.string() + ": " + error.message();
  }
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status))
    return target_name.string() + " exists and is not a regular file";

  // Step 1: a new file of a random name nobody else uses. The "x" mode creates it or fails,
  // so an existing file or link of that name is never written through. A C library without
  // that mode (Microsoft's older one) refuses it; then the name, which does not exist, is
  // created plainly.
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path temporary;
  std::FILE* file = nullptr;
  for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
    std::string hidden(1, '.');  // piece by piece: GCC 12 warns wrongly (-Wrestrict) of "." + string
    hidden.append(target.filename().string()).append(".").append(random_suffix()).append(".tmp");
    temporary = directory / hidden;
    const std::string name = temporary.string();
    file = std::fopen(name.c_str(), "wbx");
    if (file == nullptr && !fs::exists(fs::symlink_status(temporary, error))) {
      file = std::fopen(name.c_str(), "wb");
      break;
    }
  }
  if (file == nullptr) return "cannot create a file in " + directory.string();

  // Step 2: write and close it, every step checked; a full disk shows at the latest in fclose.
  // The reason is that of the first step that fails.
  int reason = 0;
  errno = 0;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (!written) reason = errno;
  errno = 0;
  if (std::fflush(file) != 0 && written) {
    written = false;
    reason = errno;
  }
  errno = 0;
  if (std::fclose(file) != 0 && written) {
    written = false;
    reason = errno;
  }
  if (!written) {
    fs::remove(temporary, error);
    return "cannot write " + target_name.string() + ": " + (reason != 0 ? std::strerror(reason) : "write error");
  }

  // Step 3: put it in place.
  fs::rename(temporary, target, error);
  if (error) {
    const std::string reason = error.message();
    fs::remove(temporary, error);
    return "cannot replace " + target_name.string() + ": " + reason;
  }
  return "";
}

}  // namespace injplot
