// Full paths and device files on POSIX.
#include <unistd.h>
#include <cctype>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/system_calls.h"

namespace platform {

std::string full_path(const std::string& name) {
  std::string joined;
  if (!name.empty() && name.front() == '/') {
    joined = name;
  } else {
    char directory[PATH_MAX];
    if (detail::system_calls.getcwd(directory, sizeof directory) == nullptr) return {};
    joined = std::string(directory) + "/" + name;
  }
  // Fold "." and ".." lexically: the name a person typed, made absolute, symlinks untouched.
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= joined.size()) {
    std::size_t slash = joined.find('/', pos);
    if (slash == std::string::npos) slash = joined.size();
    std::string part = joined.substr(pos, slash - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = slash + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  // A trailing "/" says the name is a directory; dropping it would open a file of that name.
  if (result.empty() || joined.back() == '/') result += "/";
  return result;
}

std::size_t directory_part_length(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// The null device alone: the serial lines and printers of /dev have names of their own, and an
// injection file named com1.dat or aux.dat is a file here, never a serial line.
std::string device_path(const std::string& device_name) {
  std::string upper;
  for (char c : device_name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "NUL") return "/dev/null";
  return {};
}

}  // namespace platform
