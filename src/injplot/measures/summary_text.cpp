// The summary injplot prints: what each file holds, in numbers a person checks by eye.
#include "injplot/measures/summary_text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "injplot/measures/number_text.h"

namespace injplot {
namespace {

// Turns a FileSummary into the block of text printed for one file. summary_text() goes through the
// summary from top to bottom and adds a label and a value to this table for whatever the file has;
// the helpers between them word the longer values. Rows are printed in the order they were added,
// and nothing is laid out until text() runs, because the column width depends on the longest
// label. The helpers share no state: each reads the summary and returns a string, and some rely on
// summary_text() having tested that their figures exist.
class Table {
 public:
  void row(std::string label, std::string value) { rows_.emplace_back(std::move(label), std::move(value)); }
  std::string text() const {
    std::size_t width = 20;  // "repeated positions" and two blanks: every block alike
    // A label longer than 18 characters, as a particle field's name may be, widens its whole
    // block: 22 characters give a width of 24. This also keeps the unsigned `width - label.size()`
    // below at 2 or more, so it cannot wrap.
    for (const auto& [label, value] : rows_) width = std::max(width, label.size() + 2);
    std::string text;
    for (const auto& [label, value] : rows_) {
      text.append("  ").append(label).append(width - label.size(), ' ').append(value).append("\n");
    }
    return text;
  }

 private:
  std::vector<std::pair<std::string, std::string>> rows_;
};

std::string range_text(const Range& range, const std::string& unit) {
  // Must come first: the two lines below quote the range's limits, which mean nothing while no
  // finite value has been added.
  if (range.empty()) return "none finite";
  if (range.constant()) return with_unit(shortest_text(range.min), unit) + " for every point";
  return shortest_text(range.min) + " to " + with_unit(shortest_text(range.max), unit);
}

std::string plane_text(const FileSummary& file, Units units) {
  const PlaneView& plane = file.plane;
  const std::string across(1, axis_name(plane.horizontal));
  const std::string up(1, axis_name(plane.vertical));
  const std::string normal(1, axis_name(plane.normal));
  const std::string unit = unit_of("x", units);
  if (!plane.in_plane) {
    return "none: the points do not lie in one coordinate plane; drawn projected onto " + across + "-" + up;
  }
  // With the points in one plane, the normal axis has a single value, so its minimum speaks for
  // them all: "xy at z = 0.1".
  std::string text =
      across + up + " at " + normal + " = " + with_unit(shortest_text(file.extents[plane.normal].min), unit);
  std::string also;
  // Points on one line, or at one position, are constant along an in-plane axis too; that is added
  // as "(also x = 0.5 for every point)".
  for (int axis : {plane.horizontal, plane.vertical}) {
    if (file.extents[axis].constant()) {
      also += (also.empty() ? "" : ", ") + std::string(1, axis_name(axis)) + " = " +
              with_unit(shortest_text(file.extents[axis].min), unit);
    }
  }
  if (!also.empty()) text += " (also " + also + " for every point)";
  return text;
}

std::string repeated_text(const FileSummary& file) {
  std::string text = count_text(file.repeated) + (file.repeated == 1 ? " point stands" : " points stand") +
                     " where an earlier point stands already";
  // Streams of a diameter no earlier point there has are a design's size classes, not repeats.
  if (const std::size_t classes = file.repeated - file.repeated_records; classes > 0) {
    text += ", " + count_text(classes) + (classes == 1 ? " of them a size class" : " of them size classes") +
            ", of a diameter no earlier point there has";
  }
  // The share divides by position_mass, so a file without mass flow, or with a sum of zero or
  // less, gets no percentage.
  if (file.mass_flow_field && file.position_mass > 0.0) {
    text += " (" + count_text(file.points_on_shared) + " points and " +
            percent_text(100.0 * file.mass_on_shared / file.position_mass) + " % of the mass flow on " +
            count_text(file.shared_positions) +
            (file.shared_positions == 1 ? " shared position)" : " shared positions)");
  }
  return text;
}

// Expects at least one non-finite value, which summary_text() tests; with none the brackets would
// be empty. A result reads "12 (x 2, diameter 10); 2 points are not drawn".
std::string non_finite_text(const FileSummary& file) {
  std::string fields;
  const auto add = [&](const FieldSummary& field) {
    if (field.non_finite == 0) return;
    fields += (fields.empty() ? "" : ", ") + field.name + " " + count_text(field.non_finite);
  };
  for (const FieldSummary& field : file.coordinates) add(field);
  for (const FieldSummary& field : file.particle_fields) add(field);
  std::string text = count_text(file.non_finite_values()) + " (" + fields + ")";
  if (file.non_finite_points > 0) {
    text += "; " + count_text(file.non_finite_points) + (file.non_finite_points == 1 ? " point is" : " points are") +
            " not drawn";
  }
  return text;
}

// The gaps along the plane's across axis are between its columns; along its up axis, between
// its rows.
std::string gaps_text(const AxisGaps& gaps, const char* lines, Units units) {
  // Gaps are lengths, so they take the unit of the coordinate x whichever axis they run along.
  const std::string unit = unit_of("x", units);
  std::string text = significant_text(gaps.smallest) + " to " + with_unit(significant_text(gaps.largest), unit) +
                     ", median " + with_unit(significant_text(gaps.median), unit) + " (" + count_text(gaps.columns) +
                     " " + lines + ")";
  if (!gaps.even()) text += ", uneven";
  return text;
}

}  // namespace

std::string injectors_text(const FileSummary& file) {
  // With more_labels set, the size of labels is only a lower bound on the number of names, hence
  // "over".
  if (file.more_labels) return "over " + count_text(file.labels.size()) + " named in the injector column";
  return count_text(file.labels.size()) + " named in the injector column";
}

std::string circle_text(const FileSummary& file, Units units, const char* between) {
  const std::string unit = unit_of("x", units);
  const Circle& circle = *file.outline;
  const double diameter = 2.0 * circle.radius;
  // The centre to the diameter's six digits, but no finer than a tenth of the points' spacing:
  // within that the smallest circle moves as the rim's points fall, and a finer figure would tell
  // rounding noise (0.50000002 for 0.5).
  const auto exponent_of = [](double value) { return static_cast<int>(std::floor(std::log10(value))); };
  const auto centre = [&](double value) {
    // A single position gives a diameter of 0 and a huge spread an infinite one; neither has a
    // usable logarithm, so the centre falls back to six digits of its own.
    if (!(diameter > 0.0) || !std::isfinite(diameter)) return significant_text(value);
    // The power of ten of the diameter's sixth digit: 0.00954103 has exponent -3, which gives -8.
    int exponent = exponent_of(diameter) - 5;
    if (file.smallest_spacing && *file.smallest_spacing > 0.0 && std::isfinite(*file.smallest_spacing)) {
      // The coarser of the two limits wins. A spacing of 0.0002 has exponent -4, so its limit is
      // -5, and against -8 the centre is written to 0.00001.
      exponent = std::max(exponent, exponent_of(*file.smallest_spacing) - 1);
    }
    return resolved_text(value, exponent);
  };
  // A spread near the largest double has a diameter beyond it.
  const std::string size =
      std::isfinite(diameter) ? significant_text(diameter) : "over " + significant_text(DBL_MAX, 2);
  // The circle is measured in the plane's own axes: centre[0] belongs to the across axis and
  // centre[1] to the up axis, so the names must be taken in that order.
  return "diameter " + with_unit(size, unit, between) + ", centred at " + axis_name(file.plane.horizontal) + " = " +
         with_unit(centre(circle.centre[0]), unit, between) + ", " + axis_name(file.plane.vertical) + " = " +
         with_unit(centre(circle.centre[1]), unit, between);
}

std::string summary_text(const FileSummary& file, Units units) {
  Table table;
  const std::string length = unit_of("x", units);
  table.row("points", count_text(file.points));
  if (file.format != FileFormat::fluent) table.row("format", format_name(file.format));
  if (!file.labels.empty()) table.row("injectors", injectors_text(file));
  if (!file.has_header) table.row("header", "none: fields taken as x y z u v w diameter temperature mass-flow");
  // Plane, extents and spacing need at least one position; a file without any skips these rows but
  // still gets those below.
  if (file.positions > 0) {
    table.row("plane", plane_text(file, units));
    for (int axis = 0; axis < 3; ++axis) {
      const Range& range = file.extents[axis];
      std::string value = range_text(range, length);
      // A constant coordinate already reads "for every point", and an extent of 0 would add
      // nothing.
      if (!range.constant()) value += " (extent " + with_unit(significant_text(range.extent()), length) + ")";
      table.row(std::string(1, axis_name(axis)), value);
    }
    std::string spacing;
    if (file.smallest_spacing) {
      spacing = with_unit(significant_text(*file.smallest_spacing), length) + " (between nearest neighbours)";
    } else {
      spacing = "none: every point at one position";
    }
    table.row("smallest spacing", spacing);
    if (file.repeated > 0) table.row("repeated positions", repeated_text(file));
  }
  // Kept outside the block above, so that a file left with no position still tells which fields
  // hold the bad values.
  if (file.non_finite_values() > 0) table.row("non-finite values", non_finite_text(file));
  if (file.outline) table.row("smallest circle", circle_text(file, units));
  for (std::size_t k = 0; k < file.gaps.size(); ++k) {
    const AxisGaps& gaps = file.gaps[k];
    if (gaps.grid) {
      // The order of file.gaps matters: the first entry is worded as columns and the next as rows.
      // Entries not marked as a grid are passed over, but k still counts them, so the wording
      // stays with its axis.
      table.row(std::string("gaps along ") + axis_name(gaps.axis), gaps_text(gaps, k == 0 ? "columns" : "rows", units));
    }
  }
  // Without points each field would read "none finite", which would wrongly suggest bad values.
  if (file.points > 0) {
    for (const FieldSummary& field : file.particle_fields) {
      table.row(field.name, range_text(field.range, unit_of(field.name, units)));
    }
  }
  if (file.mass_flow_field) {
    // The field's own name is used to look up the unit and is quoted as the source of the sum. For
    // OpenFOAM formats the row adds that the solver does not take its mass from this sum.
    table.row("total mass flow",
              with_unit(significant_text(file.total_mass_flow), unit_of(*file.mass_flow_field, units)) + " (sum of " +
                  *file.mass_flow_field +
                  (is_openfoam(file.format) ? "; OpenFOAM injects the entry's massTotal / duration instead)" : ")"));
  } else {
    table.row("total mass flow", "unknown: no field named mass-flow");
  }
  return file.name + "\n" + table.text();
}

}  // namespace injplot
