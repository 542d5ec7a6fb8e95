// What one block of an injection file's lines holds, read apart from every other block.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "injplot/reading/geometry.h"
#include "injplot/reading/record_parser.h"
#include "injplot/reading/text_blocks.h"

namespace injplot {

// A record's point and its mass flow as the file gives it (1 where the file has no mass flow
// field); either may be NaN or infinite.
struct PositionRecord {
  Point point;
  double mass;
  double diameter;  // 0 where no field names it
};

struct BlockSummary {
  std::size_t lines = 0;       // lines of the block, blank ones included
  std::size_t records = 0;     // every record, drawable or not
  std::size_t error_line = 0;  // the damaged line, counted from 1 in the block; 0 when none
  std::string error;
  // Every record, in order: the mass flows are summed in the file's order, one after the
  // other, so that the total does not depend on where blocks begin.
  std::vector<PositionRecord> positions;
  Extents extents;                      // of the points with finite coordinates
  std::vector<Range> field_ranges;      // of each field's finite values
  std::vector<std::size_t> non_finite;  // values of each field that are NaN or infinite
  std::size_t non_finite_points = 0;    // records with a coordinate that is not finite
  std::size_t end_line = 0;             // the line that closes the file's list of records, if here
  std::size_t first_record_line = 0;    // the line of the block's first record (by count_record)
  // The distinct labels of the records (the injectors of a CSV table, each by its first 256
  // bytes), in the order first met, at most most_labels of them.
  std::vector<std::string> labels;
  bool more_labels = false;    // there were more than most_labels
  std::exception_ptr failure;  // what stopped the reading of the block otherwise
};

inline constexpr std::size_t most_labels = 1000;

// Empties `summary` for a block of a file of `fields` fields.
void clear_block_summary(BlockSummary& summary, std::size_t fields);

// Counts one record of `layout` whose values are `values` into `summary`: its position and mass
// flow, the extents, and with `fields` each field's range and values that are not finite.
void count_record(BlockSummary& summary, const FieldLayout& layout, const std::vector<double>& values, bool fields);

// Reads every line of `block` with `parser` (the layout's) into `summary`, which it clears
// first; stops at the first damaged line. Without `fields` only the records, their positions and
// the extents are summed up, not each field's range. Never throws: a failure is kept in the
// summary.
void summarise_block(const TextBlock& block, const FieldLayout& layout, RecordParser& parser, BlockSummary& summary,
                     bool fields = true);

}  // namespace injplot
