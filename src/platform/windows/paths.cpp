// Full paths and device names on Win32.
#include <windows.h>

#include <cctype>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/windows/system_calls.h"

namespace platform {

std::string full_path(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return {};
  // The first call usually fits; otherwise it tells the size that the full path needs.
  std::string path(MAX_PATH + 1, '\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    DWORD length = detail::system_calls.get_full_path_name(name.c_str(), static_cast<DWORD>(path.size()), path.data());
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.assign(length + 1, '\0');
  }
  return {};
}

std::size_t directory_part_length(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) return separator + 1;
  // "C:inj.dat" names inj.dat in the current directory of drive C.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return 2;
  return 0;
}

std::string device_path(const std::string& device_name) {
  std::string upper;
  for (char c : device_name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool numbered = upper.size() == 4 && upper[3] >= '1' && upper[3] <= '4' &&
                  (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0);
  if (upper != "NUL" && upper != "PRN" && !numbered) return {};
  // The device namespace names the device itself, whatever the current directory holds.
  return "\\\\.\\" + upper;
}

}  // namespace platform
