// What the records' digits make of a file's grid, and the digits that would cure it.
#include "generator/precision_faults.h"

#include <cmath>
#include <limits>
#include <vector>

#include "generator/disc_grid.h"
#include "generator/repeated_positions.h"

namespace generator {

std::optional<UnevenGaps> uneven_gaps(const std::vector<double>& values, double spacing, SweepAxis axis) {
  UnevenGaps gaps{axis, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  bool uneven = false;
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (!std::isfinite(values[i - 1]) || !std::isfinite(values[i])) continue;
    const double gap = values[i] - values[i - 1];
    gaps.smallest = std::fmin(gaps.smallest, gap);
    gaps.largest = std::fmax(gaps.largest, gap);
    if (std::fabs(gap - spacing) > gap_tolerance * spacing) uneven = true;
  }
  if (!uneven) return std::nullopt;
  return gaps;
}

PrecisionFaults precision_faults(const InjectionParameters& parameters, const SweepLayout& layout, OutputFile file,
                                 textio::PointRecordShape shape) {
  PrecisionFaults faults;
  if (point_count(layout) == 0) return faults;
  const WrittenAxes axes = written_axes(parameters, layout, file, shape);
  faults.repeats = repeated_positions_in(layout, axes);
  // Points were swept, so N is positive and the grid is the one the sweep used.
  const double spacing = compute_disc_grid(parameters.desired_points, parameters.disc_diameter).spacing;
  faults.uneven = uneven_gaps(axes.column_values, spacing, SweepAxis::columns);
  if (!faults.uneven) faults.uneven = uneven_gaps(axes.row_values, spacing, SweepAxis::rows);
  return faults;
}

MoreDigits more_digits(const InjectionParameters& parameters, const SweepLayout& layout, OutputFile file,
                       textio::PointRecordShape shape) {
  MoreDigits more;
  // More digits can merge two texts as well as part them (two values either side of a
  // rounding boundary of one digit fewer), so every number of digits is tried.
  for (int digits = shape.significant_digits + 1; digits <= textio::most_significant_digits; ++digits) {
    const PrecisionFaults faults = precision_faults(parameters, layout, file, textio::PointRecordShape{digits});
    if (faults.repeats == 0 && !more.without_repeats) more.without_repeats = digits;
    if (!faults.any()) {
      more.without_fault = digits;
      break;
    }
  }
  return more;
}

int fewest_digits_without_fault(const InjectionParameters& parameters, const SweepLayout& layout) {
  for (const textio::PointRecordShape shape : textio::every_point_record_shape) {
    bool sound = true;
    for (const OutputFile file : both_output_files)
      sound = sound && !precision_faults(parameters, layout, file, shape).any();
    if (sound) return shape.significant_digits;
  }
  return textio::most_significant_digits;
}

}  // namespace generator
