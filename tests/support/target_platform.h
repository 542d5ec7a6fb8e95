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

// The exit code a severe report with `number` ends the process with, as a parent process sees
// it: the low 8 bits of the condition code on POSIX (the number itself), the whole code
// (3221225472 plus the number) on Windows, as the int that GoogleTest compares.
inline int severe_exit_code(int number) {
  const std::uint32_t code = 3221225472u + static_cast<std::uint32_t>(number);
  return on_windows ? static_cast<int>(code) : static_cast<int>(code & 0xFFu);
}

// The file name of this test program's module, as the call-chain table shows it.
inline std::string module_file_name(const std::string& base_name) {
  return on_windows ? base_name + ".exe" : base_name;
}

}  // namespace test_support
