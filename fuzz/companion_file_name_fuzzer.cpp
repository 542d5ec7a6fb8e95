// Fuzz target: any 45 bytes as an output name give the origin file name by the stem rule, and
// any bytes as a name on the command line give the origin file beside it.
//
// Input: the output name's bytes; a shorter input is blank-padded to 45 as the parameter
// file's name is, a longer one is cut. The command line's name is the whole input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "generator/companion_file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fuzz;
  constexpr std::size_t length = generator::file_name_length;
  char output_name[length];
  std::fill_n(output_name, length, ' ');
  std::copy_n(reinterpret_cast<const char*>(data), std::min(size, length), output_name);

  const generator::FileName companion = generator::companion_file_name(output_name);

  // Everything before the first point of all 45 characters (nothing without one), then the
  // suffix, cut and padded to 45.
  const std::string_view name(output_name, length);
  const std::size_t point = name.find('.');
  std::string expected = point == std::string_view::npos ? std::string() : std::string(name.substr(0, point));
  expected += "_origin.dat";
  expected.resize(length, ' ');
  const std::string_view made(companion.data(), companion.size());
  if (made != expected) fail("origin file name of " + shown(name) + " is " + shown(made) + ", not " + shown(expected));

  // Beside a name of any length: its directory part (up to its last slash on this machine),
  // then its last component without its last extension (a point that begins the component
  // begins no extension), then the suffix.
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  const std::size_t slash = whole.rfind('/');
  const std::size_t directory = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view last = whole.substr(directory);
  const std::size_t extension = last.rfind('.');
  const std::string_view stem =
      extension == std::string_view::npos || extension == 0 ? last : last.substr(0, extension);
  const std::string beside_expected = std::string(whole.substr(0, directory)) + std::string(stem) + "_origin.dat";
  const std::string beside = generator::origin_file_name_beside(whole);
  if (beside != beside_expected) {
    fail("origin file beside " + shown(whole) + " is " + shown(beside) + ", not " + shown(beside_expected));
  }
  return 0;
}
