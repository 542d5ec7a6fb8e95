// Writing the injection file and the origin file.
#pragma once

#include <cstdint>

#include "generator/injection_parameters.h"
#include "generator/point_table.h"
#include "textio/format/point_record_shape.h"

namespace generator {

// Writes the header record to the injection file (channel 12) and the origin file (channel 13),
// then for each stored point its record to channel 12 (placed coordinates) and to channel 13
// (origin coordinates), interleaved, each number field as `shape` says. A refused write ends
// the run; what was written stays.
void write_injection_files(const InjectionParameters& parameters, const PointTable& table, std::int64_t count,
                           textio::PointRecordShape shape);

}  // namespace generator
