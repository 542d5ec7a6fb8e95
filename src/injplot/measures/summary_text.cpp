// The summary injplot prints: what each file holds, in numbers a person checks by eye.
#include "injplot/measures/summary_text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "injplot/measures/number_text.h"

namespace injplot {
namespace {

class Table {
 public:
  void row(std::string label, std::string value) { rows_.emplace_back(std::move(label), std::move(value)); }
  std::string text() const {
    std::size_t width = 20;  // "repeated positions" and two blanks: every block alike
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
  std::string text =
      across + up + " at " + normal + " = " + with_unit(shortest_text(file.extents[plane.normal].min), unit);
  std::string also;
  for (int axis : {plane.horizontal, plane.vertical}) {
    if (file.extents[axis].constant()) {
      also += (also.empty() ? "" : ", ") + std::string(1, axis_name(axis)) + " = " +
              with_unit(shortest_text(file.extents[axis].min), unit);
    }
  }
  if (!also.empty()) text += " (also " + also + " for every point)";
  return text;
}

std::string non_finite_text(const FileSummary& file) {
  std::string fields;
  const auto add = [&](const FieldSummary& field) {
    if (field.non_finite == 0) return;
    fields += (fields.empty() ? "" : ", ") + field.name + " " + std::to_string(field.non_finite);
  };
  for (const FieldSummary& field : file.coordinates) add(field);
  for (const FieldSummary& field : file.particle_fields) add(field);
  std::string text = std::to_string(file.non_finite_values()) + " (" + fields + ")";
  if (file.non_finite_points > 0) {
    text += "; " + std::to_string(file.non_finite_points) +
            (file.non_finite_points == 1 ? " point is" : " points are") + " not drawn";
  }
  return text;
}

std::string gaps_text(const AxisGaps& gaps, Units units) {
  const std::string unit = unit_of("x", units);
  std::string text = significant_text(gaps.smallest) + " to " + with_unit(significant_text(gaps.largest), unit) +
                     ", median " + with_unit(significant_text(gaps.median), unit) + " (" +
                     std::to_string(gaps.columns) + " columns)";
  if (!gaps.even()) text += ", uneven";
  return text;
}

}  // namespace

std::string circle_text(const FileSummary& file, Units units) {
  const std::string unit = unit_of("x", units);
  const Circle& circle = *file.outline;
  const double diameter = 2.0 * circle.radius;
  // The centre to the diameter's six digits: a finer figure would tell rounding noise.
  const auto centre = [&](double value) {
    if (!(diameter > 0.0) || !std::isfinite(diameter)) return significant_text(value);
    return resolved_text(value, static_cast<int>(std::floor(std::log10(diameter))) - 5);
  };
  // A spread near the largest double has a diameter beyond it.
  const std::string size =
      std::isfinite(diameter) ? significant_text(diameter) : "over " + significant_text(DBL_MAX, 2);
  return "diameter " + with_unit(size, unit) + ", centred at " + axis_name(file.plane.horizontal) + " = " +
         with_unit(centre(circle.centre[0]), unit) + ", " + axis_name(file.plane.vertical) + " = " +
         with_unit(centre(circle.centre[1]), unit);
}

std::string summary_text(const FileSummary& file, Units units) {
  Table table;
  const std::string length = unit_of("x", units);
  table.row("points", std::to_string(file.points));
  if (!file.has_header) table.row("header", "none: fields taken as x y z u v w diameter temperature mass-flow");
  if (file.positions.size() > 0) {
    table.row("plane", plane_text(file, units));
    for (int axis = 0; axis < 3; ++axis) {
      const Range& range = file.extents[axis];
      std::string value = range_text(range, length);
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
    if (file.repeated > 0) {
      table.row("repeated positions", std::to_string(file.repeated) +
                                          (file.repeated == 1 ? " point stands" : " points stand") +
                                          " where an earlier point stands already");
    }
  }
  if (file.non_finite_values() > 0) table.row("non-finite values", non_finite_text(file));
  if (file.outline) table.row("smallest circle", circle_text(file, units));
  for (const AxisGaps& gaps : file.gaps) {
    if (gaps.grid) table.row(std::string("gaps along ") + axis_name(gaps.axis), gaps_text(gaps, units));
  }
  if (file.points > 0) {
    for (const FieldSummary& field : file.particle_fields) {
      table.row(field.name, range_text(field.range, unit_of(field.name, units)));
    }
  }
  if (file.mass_flow_field) {
    table.row("total mass flow",
              with_unit(significant_text(file.total_mass_flow), unit_of(*file.mass_flow_field, units)) + " (sum of " +
                  *file.mass_flow_field + ")");
  } else {
    table.row("total mass flow", "unknown: no field named mass-flow");
  }
  return file.name + "\n" + table.text();
}

}  // namespace injplot
