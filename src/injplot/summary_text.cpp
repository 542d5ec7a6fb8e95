// The summary injplot prints: what each file holds, in numbers a person checks by eye.
#include "injplot/summary_text.h"

#include <algorithm>

#include "injplot/number_text.h"

namespace injplot {
namespace {

// Rows are gathered first and laid out only in text(), because the width of the label column
// depends on the longest label.
class Table {
 public:
  void row(std::string label, std::string value) { rows_.emplace_back(std::move(label), std::move(value)); }
  std::string text() const {
    std::size_t width = 20;  // "repeated positions" and two blanks: every block alike
    // At least two blanks follow each label: one of 25 characters widens the column to 27. This
    // also keeps the unsigned subtraction below from wrapping around.
    for (const auto& [label, value] : rows_) width = std::max(width, label.size() + 2);
    std::string text;
    for (const auto& [label, value] : rows_) {
      text += "  " + label + std::string(width - label.size(), ' ') + value + "\n";
    }
    return text;
  }

 private:
  std::vector<std::pair<std::string, std::string>> rows_;
};

std::string range_text(const Range& range) {
  if (range.constant()) return shortest_text(range.min) + " for every point";
  return shortest_text(range.min) + " to " + shortest_text(range.max);
}

std::string plane_text(const FileSummary& file) {
  const PlaneView& plane = file.plane;
  const std::string across(1, axis_name(plane.horizontal));
  const std::string up(1, axis_name(plane.vertical));
  const std::string normal(1, axis_name(plane.normal));
  // Without a common plane there is no single position to give, so only the two drawn axes are
  // named.
  if (!plane.in_plane) {
    return "none: the points do not lie in one coordinate plane; drawn projected onto " + across + "-" + up;
  }
  // In a coordinate plane one value stands for the whole normal axis, so its minimum is the
  // position.
  std::string text = across + up + " at " + normal + " = " + shortest_text(file.extents[plane.normal].min);
  std::string also;
  // Points may also share a value on a drawn axis, as in a row of points. With x and y drawn, z =
  // 0 and y = 2 throughout, the text is "xy at z = 0 (also y = 2 for every point)".
  for (int axis : {plane.horizontal, plane.vertical}) {
    if (file.extents[axis].constant()) {
      also += (also.empty() ? "" : ", ") + std::string(1, axis_name(axis)) + " = " +
              shortest_text(file.extents[axis].min);
    }
  }
  if (!also.empty()) text += " (also " + also + " for every point)";
  return text;
}

}  // namespace

std::string summary_text(const FileSummary& file) {
  Table table;
  table.row("points", std::to_string(file.points));
  if (!file.has_header) table.row("header", "none: fields taken as x y z u v w diameter temperature mass-flow");
  // Without points there are no ranges or spacing to tell, so these rows are left out; the count
  // and the mass flow rows still appear.
  if (file.points > 0) {
    table.row("plane", plane_text(file));
    for (int axis = 0; axis < 3; ++axis) {
      const Range& range = file.extents[axis];
      std::string value = range_text(range);
      // A constant axis already reads "for every point", so an extent would add nothing.
      if (!range.constant()) value += " (extent " + significant_text(range.extent()) + ")";
      table.row(std::string(1, axis_name(axis)), value);
    }
    std::string spacing;
    // The smallest spacing is optional and must be tested before it is read.
    if (file.spacing.smallest) {
      spacing = significant_text(*file.spacing.smallest) + " (between nearest neighbours)";
    } else {
      spacing = "none: every point at one position";
    }
    table.row("smallest spacing", spacing);
    if (file.spacing.repeated > 0) {
      table.row("repeated positions", std::to_string(file.spacing.repeated) +
                                          (file.spacing.repeated == 1 ? " point stands" : " points stand") +
                                          " where an earlier point stands already");
    }
    for (const FieldSummary& field : file.particle_fields) table.row(field.name, range_text(field.range));
  }
  // Without such a field the total is told as unknown, so that it is not mistaken for a flow of
  // zero.
  if (file.mass_flow_field) {
    table.row("total mass flow", significant_text(file.total_mass_flow) + " (sum of " + *file.mass_flow_field + ")");
  } else {
    table.row("total mass flow", "unknown: no field named mass-flow");
  }
  // The name stands unindented above its rows, which sets the blocks of several files apart.
  return file.name + "\n" + table.text();
}

}  // namespace injplot
