// Fuzz target: any 45 bytes as an output name give the origin file name by the stem rule.
//
// Input: the output name's bytes; a shorter input is blank-padded to 45 as the name is, a
// longer one is cut.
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
  return 0;
}
