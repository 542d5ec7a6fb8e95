// Points whose position, as the files write it, repeats that of an earlier point.
#pragma once

#include <cstdint>

#include "generator/injection_parameters.h"
#include "generator/point_table.h"
#include "generator/written_axes.h"
#include "textio/format/point_record_shape.h"

namespace generator {

struct RepeatedPositions {
  std::int64_t injection_file = 0;
  std::int64_t origin_file = 0;
};

// For each file, how many of the layout's points have their three coordinate fields, as written
// with `shape`, equal to those of an earlier point of the same file: the points that the
// records' digits cannot tell apart. Works from the sweep's layout, in time proportional to its
// rows and columns rather than to its points. Throws std::bad_alloc when its working memory
// cannot be had.
RepeatedPositions count_repeated_positions(const InjectionParameters& parameters, const SweepLayout& layout,
                                           textio::PointRecordShape shape);

// The same count for the one file whose written axes are `axes`.
std::int64_t repeated_positions_in(const SweepLayout& layout, const WrittenAxes& axes);

}  // namespace generator
