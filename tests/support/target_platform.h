// The few things a unit test expects differently of the platform it runs on, in one place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace test_support {

// The tests run as a Windows program (a cross build, under wine or on Windows itself).
#ifdef _WIN32
inline constexpr bool on_windows = true;
#else
inline constexpr bool on_windows = false;
#endif

// What separates the directories of a path this platform makes.
inline constexpr char separator = static_cast<char>(std::filesystem::path::preferred_separator);

// The exit status a severe report with `number` ends a program with, as its parent sees it:
// the low 8 bits of the condition code on POSIX (the number itself), the whole code
// (3221225472 plus the number) on Windows. `windows`: the program is a Windows program.
constexpr long long severe_status(int number, bool windows) {
  const std::uint32_t code = 3221225472u + static_cast<std::uint32_t>(number);
  return windows ? static_cast<long long>(code) : static_cast<long long>(code & 0xFFu);
}

// The file name of this test program's module, as the call-chain table shows it.
inline std::string module_file_name(const std::string& base_name) {
  return on_windows ? base_name + ".exe" : base_name;
}

}  // namespace test_support
