// What the records' digits make of a file's grid: positions they cannot tell apart, neighbouring
// columns or rows written unevenly far apart, and the digits that would do neither.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "generator/injection_parameters.h"
#include "generator/point_table.h"
#include "generator/written_axes.h"
#include "textio/format/point_record_shape.h"

namespace generator {

// A gap between neighbouring written values may differ from the grid's spacing by this part of
// the spacing before the gaps are uneven.
inline constexpr double gap_tolerance = 0.1;

enum class SweepAxis { columns, rows };

// The gaps between neighbouring distinct written values of one axis, the smallest and the
// largest, where one of them is off the spacing by more than the tolerance. Values that are not
// finite (NaN, Infinity) have no gap.
struct UnevenGaps {
  SweepAxis axis = SweepAxis::columns;
  double smallest = 0;
  double largest = 0;
};

// The uneven gaps of an axis's distinct written values `values`, in increasing order, for a grid
// of `spacing`; none when every gap is within the tolerance.
std::optional<UnevenGaps> uneven_gaps(const std::vector<double>& values, double spacing, SweepAxis axis);

struct PrecisionFaults {
  std::int64_t repeats = 0;          // points whose position repeats an earlier point's
  std::optional<UnevenGaps> uneven;  // the columns' when they are uneven, else the rows'
  bool any() const { return repeats > 0 || uneven.has_value(); }
};

// The faults of `file` written with `shape`, from the sweep's layout. Throws std::bad_alloc when
// its working memory cannot be had.
PrecisionFaults precision_faults(const InjectionParameters& parameters, const SweepLayout& layout, OutputFile file,
                                 textio::PointRecordShape shape);

// What more digits than `shape`'s would do for `file`, up to the most a record holds.
struct MoreDigits {
  std::optional<int> without_fault;    // the fewest at which the file has neither fault
  std::optional<int> without_repeats;  // the fewest at which no position repeats
};
MoreDigits more_digits(const InjectionParameters& parameters, const SweepLayout& layout, OutputFile file,
                       textio::PointRecordShape shape);

// The fewest digits at which neither file has a fault, or the most a record holds when there
// are none such.
int fewest_digits_without_fault(const InjectionParameters& parameters, const SweepLayout& layout);

}  // namespace generator
