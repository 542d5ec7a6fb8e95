// What a run tells beside the dialogue: the summary line of a scripted run, and the warnings
// about what the files hold.
#include "generator/run_notices.h"

#include <new>

#include "generator/repeated_positions.h"
#include "generator/sweep_steps.h"
#include "textio/format/number_fields.h"
#include "textio/statements/console_lines.h"

namespace generator {
namespace {

constexpr std::string_view warning_prefix = "injgen: warning: ";
constexpr int summary_digits_after_point = 4;

// "a" or "an", as the number is spoken: "an 8", "an 11 x 11", "an 18000", "a 1128".
std::string_view article_for(std::int64_t number) {
  if (number < 0) return "a";
  const std::string digits = std::to_string(number);
  // The digits spoken first: the leading group of up to three, as in "eleven thousand".
  const std::size_t leading = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  const std::string_view first_group = std::string_view(digits).substr(0, leading);
  return first_group.front() == '8' || first_group == "11" || first_group == "18" ? "an" : "a";
}

std::string counted(std::int64_t count, std::string_view noun) {
  std::string text = std::to_string(count);
  text.append(" ").append(noun);
  if (count != 1) text += 's';
  return text;
}

}  // namespace

std::string run_summary(const OutputFileNames& names, std::int64_t count, const DiscGrid& grid, float mass_flow) {
  const std::string rows = std::to_string(grid.row_count);
  const double total_mass_flow = static_cast<double>(count) * static_cast<double>(mass_flow);
  std::string line = shown_name(names.injection);
  // A stream, a device or a FIFO has no origin file beside it.
  if (!names.origin.empty()) line += " and " + shown_name(names.origin);
  line += ": " + counted(count, "point") + ", ";
  line.append(article_for(grid.row_count)).append(" ").append(rows + " x " + rows);
  line += " grid " + textio::render_e_format(grid.spacing, summary_digits_after_point) + " apart";
  line += ", total mass flow " + textio::render_e_format(total_mass_flow, summary_digits_after_point);
  return line;
}

std::string repeated_positions_warning(std::string_view file_name, std::int64_t repeats, std::int64_t count,
                                       textio::PointRecordShape shape) {
  std::string line(file_name);
  line += ": " + std::to_string(repeats) + " of " + counted(count, "point");
  line += repeats == 1 ? " repeats" : " repeat";
  line += " the position of an earlier point (the records hold " + std::to_string(shape.significant_digits) +
          " significant digits; see --digits)";
  return line;
}

std::string shown_plane_code(const PlaneCode& plane) {
  std::string code;
  for (char c : plane.text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      code += c;
      continue;
    }
    constexpr char hex[] = "0123456789ABCDEF";
    code.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 0xf]);
  }
  return code;
}

std::string unknown_plane_warning(const PlaneCode& plane) {
  return "the plane code '" + shown_plane_code(plane) + "' is none of xy, xz and yz: no points were written";
}

std::vector<std::string> file_warnings(const InjectionParameters& parameters, const SweepLayout& layout,
                                       const OutputFileNames& names, textio::PointRecordShape shape) {
  std::vector<std::string> warnings;
  try {
    if (detail::plane_of(parameters.plane) == detail::Plane::none) {
      warnings.push_back(unknown_plane_warning(parameters.plane));
      return warnings;
    }
    const std::int64_t count = point_count(layout);
    const RepeatedPositions repeated = count_repeated_positions(parameters, layout, shape);
    if (repeated.injection_file > 0) {
      warnings.push_back(
          repeated_positions_warning(shown_name(names.injection), repeated.injection_file, count, shape));
    }
    if (repeated.origin_file > 0) {
      warnings.push_back(repeated_positions_warning(shown_name(names.origin), repeated.origin_file, count, shape));
    }
  } catch (const std::bad_alloc&) {
    // A warning is told when there is memory to tell it; the files are complete either way.
  }
  return warnings;
}

void write_warnings(const std::vector<std::string>& warnings) {
  for (const std::string& text : warnings) textio::write_error_line(std::string(warning_prefix) + text);
}

void warn_about_the_files(const InjectionParameters& parameters, const SweepLayout& layout,
                          const OutputFileNames& names, textio::PointRecordShape shape) {
  write_warnings(file_warnings(parameters, layout, names, shape));
}

}  // namespace generator
