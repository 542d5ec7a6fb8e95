// What one block of an injection file's lines holds, read apart from every other block.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "injplot/compensated_sum.h"
#include "injplot/geometry.h"
#include "injplot/record_parser.h"
#include "injplot/text_blocks.h"

namespace injplot {

// A point whose coordinates are all finite, with its mass flow (1 where the file has no mass
// flow field, 0 where the value is not finite).
struct PositionRecord {
  Point point;
  double mass;
};

struct BlockSummary {
  std::size_t lines = 0;    // lines of the block, blank ones included
  std::size_t records = 0;  // every record, drawable or not
  std::size_t error_line = 0;  // the damaged line, counted from 1 in the block; 0 when none
  std::string error;
  std::vector<PositionRecord> positions;  // the records with finite coordinates, in order
  Extents extents;                        // of those positions
  std::vector<Range> field_ranges;        // of each field's finite values
  std::vector<std::size_t> non_finite;    // values of each field that are NaN or infinite
  std::size_t non_finite_points = 0;      // records with a coordinate that is not finite
  CompensatedSum mass_flow;               // of the finite mass flows
  std::exception_ptr failure;             // what stopped the reading of the block otherwise
};

// Reads every line of `block` with `parser` (the layout's) into `summary`, which it clears
// first; stops at the first damaged line. Never throws: a failure is kept in the summary.
void summarise_block(const TextBlock& block, const FieldLayout& layout, RecordParser& parser, BlockSummary& summary);

}  // namespace injplot
