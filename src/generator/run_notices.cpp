// What a run tells beside the dialogue: the summary line of a scripted run, and the warnings
// about what the files hold.
#include "generator/run_notices.h"

#include <new>

#include "generator/disc_grid.h"
#include "generator/precision_faults.h"
#include "generator/sweep_steps.h"
#include "generator/written_axes.h"
#include "textio/format/number_fields.h"
#include "textio/statements/console_lines.h"

namespace generator {
namespace {

// Words the results of the grid and precision calculations as strings, and prints only in
// write_warnings, so a caller can hold the warnings, act on them and print them later.
// file_warnings drives the work: it deals with an unknown plane and an empty layout first, then
// looks for faults in each named file and, where there are some, passes them with their cure to
// precision_warning. run_summary stands apart from that path. The prefix is added at printing, so
// held warnings do not carry it.
constexpr std::string_view warning_prefix = "injgen: warning: ";
constexpr int summary_digits_after_point = 4;

// "a" or "an", as the number is spoken: "an 8", "an 11 x 11", "an 18000", "a 1128".
std::string_view article_for(std::int64_t number) {
  // A minus sign would otherwise be counted as a digit in the grouping below.
  if (number < 0) return "a";
  const std::string digits = std::to_string(number);
  // The digits spoken first: the leading group of up to three, as in "eleven thousand".
  const std::size_t leading = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  // 18000 has five digits and 5 % 3 is 2, so the group is "18" and takes "an"; 1128 has four, so
  // the group is "1" and takes "a".
  const std::string_view first_group = std::string_view(digits).substr(0, leading);
  // A leading 8 decides alone, since 8, 80 and 800 all begin with a vowel sound, but 11 and 18
  // must be the whole group: 110 takes "a".
  return first_group.front() == '8' || first_group == "11" || first_group == "18" ? "an" : "a";
}

std::string counted(std::int64_t count, std::string_view noun) {
  std::string text = std::to_string(count);
  text.append(" ").append(noun);
  // Zero takes the plural too: "0 points", "1 point".
  if (count != 1) text += 's';
  return text;
}

}  // namespace

std::string run_summary(const OutputFileNames& names, std::int64_t count, const DiscGrid& grid, float mass_flow) {
  const std::string rows = std::to_string(grid.row_count);
  // Both factors are widened before multiplying; a float holds every whole number only up to
  // 16777216, so a larger count could be rounded.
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

std::string precision_warning(std::string_view file_name, std::int64_t count, textio::PointRecordShape shape,
                              const PrecisionFaults& faults, const MoreDigits& more, double spacing,
                              WarningReader reader, std::string_view holding) {
  // "--digits 6 tells them apart", in the dialogue "6 would tell them apart"; "no number of
  // digits tells them apart" in both.
  const auto digits_that = [reader](int digits, const std::string& verb) {
    // The verb comes in its bare form, and the command line's wording adds the "s", so only verbs
    // with a regular third person fit here.
    if (reader == WarningReader::dialogue) return std::to_string(digits) + " would " + verb;
    return "--digits " + std::to_string(digits) + " " + verb + "s";
  };
  const auto no_digits_that = [](const std::string& verb) { return "no number of digits " + verb + "s"; };
  std::string line(file_name);
  std::string cure;
  // Repeats take precedence: when a file also has uneven gaps, those show only through the cure.
  if (faults.repeats > 0) {
    line += ": " + std::to_string(faults.repeats) + " of " + counted(count, "point");
    // The verb agrees with the number of repeats, not of points: "1 of 97 points repeats".
    line += faults.repeats == 1 ? " repeats" : " repeat";
    line += " the position of an earlier point";
    if (more.without_fault) {
      cure = digits_that(*more.without_fault, "tell") + " them apart";
    } else if (more.without_repeats) {
      cure =
          digits_that(*more.without_repeats, "tell") + " them apart, but " + no_digits_that("write") + " them evenly";
    } else {
      cure = no_digits_that("tell") + " them apart";
    }
  } else {
    // Relies on the caller passing faults for which any() holds: without repeats, the optional
    // must then be set.
    const UnevenGaps& gaps = *faults.uneven;
    line +=
        gaps.axis == SweepAxis::columns ? ": neighbouring columns are written " : ": neighbouring rows are written ";
    line += textio::render_e_format(gaps.smallest, summary_digits_after_point);
    if (gaps.largest != gaps.smallest) {
      line += " to " + textio::render_e_format(gaps.largest, summary_digits_after_point);
    }
    line += " apart for a spacing of " + textio::render_e_format(spacing, summary_digits_after_point);
    cure = (more.without_fault ? digits_that(*more.without_fault, "write") : no_digits_that("write")) + " them evenly";
  }
  const std::string held = holding.empty()
                               ? "the records hold " + std::to_string(shape.significant_digits) + " significant digits"
                               : std::string(holding);
  line += " (" + held + "; " + cure + ")";
  return line;
}

std::string shown_plane_code(const PlaneCode& plane) {
  std::string code;
  for (char c : plane.text) {
    // Where char is signed, a byte from 0x80 up would be negative and fail the range test below;
    // as unsigned it passes and is kept unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      code += c;
      continue;
    }
    constexpr char hex[] = "0123456789ABCDEF";
    // The high four bits give the first digit and the low four the second, so 0x7f becomes \x7F.
    code.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 0xf]);
  }
  return code;
}

std::string unknown_plane_warning(const PlaneCode& plane) {
  return "the plane code '" + shown_plane_code(plane) + "' is none of xy, xz and yz: no points were written";
}

std::vector<std::string> file_warnings(const InjectionParameters& parameters, const SweepLayout& layout,
                                       const OutputFileNames& names, textio::PointRecordShape shape,
                                       WarningReader reader) {
  std::vector<std::string> warnings;
  try {
    if (detail::plane_of(parameters.plane) == detail::Plane::none) {
      warnings.push_back(unknown_plane_warning(parameters.plane));
      return warnings;
    }
    const std::int64_t count = point_count(layout);
    if (count == 0) return warnings;
    const double spacing = compute_disc_grid(parameters.desired_points, parameters.disc_diameter).spacing;
    for (const OutputFile file : both_output_files) {
      const std::string& name = file == OutputFile::injection ? names.injection : names.origin;
      if (name.empty()) continue;
      const PrecisionFaults faults = precision_faults(parameters, layout, file, shape);
      if (!faults.any()) continue;
      warnings.push_back(precision_warning(shown_name(name), count, shape, faults,
                                           more_digits(parameters, layout, file, shape), spacing, reader));
    }
  } catch (const std::bad_alloc&) {
    // A warning is told when there is memory to tell it; the files are complete either way.
  }
  // After a bad_alloc this still returns what was pushed before it, so the injection file's
  // warning can come back alone.
  return warnings;
}

void write_warnings(const std::vector<std::string>& warnings) {
  for (const std::string& text : warnings) textio::write_error_line(std::string(warning_prefix) + text);
}

void warn_about_the_files(const InjectionParameters& parameters, const SweepLayout& layout,
                          const OutputFileNames& names, textio::PointRecordShape shape, WarningReader reader) {
  // run_scripted calls the two halves separately, because it needs the warnings before it writes
  // any file.
  write_warnings(file_warnings(parameters, layout, names, shape, reader));
}

}  // namespace generator
