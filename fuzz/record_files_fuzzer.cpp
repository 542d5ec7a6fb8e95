// Fuzz target: a whole file read by injplot as it reads the files named on its command line (its
// format told by its first line: an injection file, an OpenFOAM look-up table, a CSV table),
// once in large blocks on the calling thread and once in small blocks, on helping threads, with
// its order judged from few points: the two readings must agree.
//
// Input: one byte of set-up, then the file's text.
//   bits 0-1  what goes before the text: nothing, a FoamFile header and "(", a CSV header, or a
//             FoamFile header, a count of 2 and "("
//   bits 2-4  the second reading's block size: 7, 16, 64, 256, 1000, 4096, 2^16 or 2^18 bytes
//   bit 5     the second reading's blocks are read by two helping threads
//   bits 6-7  the points read before the order is judged: 2, 8, 64 or 2^16
// Checked: both readings refuse the file with the same message on the same line, or both give
// the same format, points, positions, repeats, extents, total mass flow (bit for bit), smallest
// spacing and labels; the positions given again are as many as were counted.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "fuzz_check.h"
#include "injplot/measures/file_summary.h"
#include "injplot/reading/record_file.h"

namespace fuzz {
namespace {

// One file for the process, named so that several processes fuzzing at once keep apart.
const std::string& file_name() {
  static const std::string name = [] {
    std::random_device random;
    const std::uint64_t tag = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    return (std::filesystem::temp_directory_path() / ("injplot-record-files-" + std::to_string(tag))).string();
  }();
  return name;
}

struct Reading {
  std::optional<injplot::FileSummary> summary;
  std::string message;
};

Reading read(const injplot::ReadingOptions& options) {
  Reading reading;
  try {
    reading.summary = injplot::summarise_file(file_name(), options);
  } catch (const injplot::InputError& error) {
    reading.message = error.located_message();
  }
  return reading;
}

void compare(const injplot::FileSummary& a, const injplot::FileSummary& b) {
  require(a.format == b.format, "the format told otherwise");
  require(a.points == b.points, "the points counted otherwise");
  require(a.non_finite_points == b.non_finite_points, "the points not drawn counted otherwise");
  require(a.positions == b.positions, "the positions counted otherwise");
  require(a.repeated == b.repeated, "the repeated points counted otherwise");
  require(same_value(a.total_mass_flow, b.total_mass_flow), "the total mass flow summed otherwise");
  for (int axis = 0; axis < 3; ++axis) {
    require(
        same_value(a.extents[axis].min, b.extents[axis].min) && same_value(a.extents[axis].max, b.extents[axis].max),
        "the extents found otherwise");
  }
  require(a.smallest_spacing.has_value() == b.smallest_spacing.has_value() &&
              (!a.smallest_spacing || same_value(*a.smallest_spacing, *b.smallest_spacing)),
          "the smallest spacing found otherwise");
  require(a.labels == b.labels && a.more_labels == b.more_labels, "the labels found otherwise");
  require(a.particle_fields.size() == b.particle_fields.size(), "the fields found otherwise");
  for (std::size_t i = 0; i < a.particle_fields.size(); ++i) {
    require(a.particle_fields[i].non_finite == b.particle_fields[i].non_finite, "a field's values counted otherwise");
  }
}

}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fuzz;
  if (size == 0) return 0;
  constexpr std::size_t block_sizes[] = {7, 16, 64, 256, 1000, 4096, std::size_t{1} << 16, std::size_t{1} << 18};
  constexpr std::size_t first_points[] = {2, 8, 64, std::size_t{1} << 16};
  static const char* const prefixes[] = {
      "",
      "FoamFile\n{\n version 2.0;\n format ascii;\n class dictionary;\n object p;\n}\n(\n",
      "injector,x (m),y (m),z (m),u (m/s),v (m/s),w (m/s),d (m),T (K),mdot (kg/s)\n",
      "FoamFile { version 2.0; format ascii; class dictionary; object p; }\n2\n(\n",
  };
  const std::uint8_t setup = data[0];
  {
    std::ofstream out(file_name(), std::ios::binary | std::ios::trunc);
    out << prefixes[setup & 3];
    out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    require(static_cast<bool>(out), "the fuzz input could not be written to its file");
  }
  const Reading plain = read(injplot::ReadingOptions{0, std::size_t{1} << 18, 10000, std::size_t{1} << 16});
  const injplot::ReadingOptions small{(setup & 0x20) != 0 ? std::size_t{2} : std::size_t{0},
                                      block_sizes[(setup >> 2) & 7], 4, first_points[(setup >> 6) & 3]};
  const Reading cut = read(small);
  if (plain.summary.has_value() != cut.summary.has_value() || plain.message != cut.message) {
    fail("read whole: " + (plain.summary ? std::string("a summary") : shown(plain.message)) +
         "; read in small blocks: " + (cut.summary ? std::string("a summary") : shown(cut.message)));
  }
  if (!plain.summary) return 0;
  compare(*plain.summary, *cut.summary);
  std::size_t given = 0;
  try {
    injplot::for_each_position(*cut.summary, [&](const injplot::Position&) { ++given; });
  } catch (const injplot::InputError& error) {
    fail("the positions could not be given again: " + error.located_message());
  }
  require(given == cut.summary->positions, "the positions given again are not those counted");
  return 0;
}
