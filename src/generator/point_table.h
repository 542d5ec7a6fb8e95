// The accepted grid positions, as six parallel single-precision columns.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace generator {

// One column, in memory had for a large table.
using PointColumn = std::unique_ptr<float[], platform::FreeLarge>;

// One row of the sweep that stored points: its row coordinate M and its run of accepted
// columns, which the table holds one after the other.
struct SweptRow {
  float row_coordinate = 0;
  std::int64_t first_column = 0;  // index into SweepLayout::columns
  std::int64_t column_count = 0;
};

// Where the sweep found the stored points: the column coordinates Q that every row sweeps alike,
// in sweep order, and the rows that stored points, in sweep order. The table's entries are the
// rows' runs one after the other.
struct SweepLayout {
  std::vector<float> columns;
  std::vector<SweptRow> rows;
};

struct PointTable {
  std::int64_t capacity = 0;  // entries per column: 2 x N, none when N is not positive
  std::int64_t count = 0;     // stored points
  PointColumn placed_x, placed_y, placed_z;
  PointColumn origin_x, origin_y, origin_z;
  SweepLayout layout;
};

// Allocates the six columns of 2 x `desired_points` entries each, in the order placed x, y, z,
// origin x, y, z. A column of 4294967296 bytes or more is refused before any memory is asked
// for (array_size_overflow); a column that cannot be had ends the run with out_of_memory.
PointTable allocate_point_table(std::int32_t desired_points);

}  // namespace generator
