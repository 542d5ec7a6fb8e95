// Points whose position, as the files write it, repeats that of an earlier point.
#pragma once

#include <cstdint>

#include "generator/injection_parameters.h"
#include "generator/point_table.h"
#include "textio/format/point_record_shape.h"

namespace generator {

struct RepeatedPositions {
  std::int64_t injection_file = 0;
  std::int64_t origin_file = 0;
};

// For each file, how many of the points of a sweep's layout have their three coordinate fields,
// as written with `shape`, equal to those of an earlier point of the same file: the points that
// the records' digits cannot tell apart. Works from the layout, in time proportional to its rows
// and columns rather than to its points. Throws std::bad_alloc when its working memory cannot be
// had.
RepeatedPositions count_repeated_positions(const InjectionParameters& parameters, const SweepLayout& layout,
                                           textio::PointRecordShape shape);

}  // namespace generator
