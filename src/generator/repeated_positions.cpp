// Points whose position, as the files write it, repeats that of an earlier point.
#include "generator/repeated_positions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "generator/disc_grid.h"

namespace generator {

// The third coordinate field is the plane position in every record of both files, so it never
// tells two points apart: a position is its column text and its row text.
std::int64_t repeated_positions_in(const SweepLayout& layout, const WrittenAxes& axes) {
  // The rows come in order of their row coordinate, so rows whose row texts are equal follow
  // each other. Within such a group each row's points cover one run of column text numbers,
  // from its first column's to its last's; the group's distinct positions are the numbers in
  // the union of those runs.
  std::int64_t distinct = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> runs;
  std::int64_t group_text = -1;
  const auto close_group = [&] {
    std::sort(runs.begin(), runs.end());
    std::int64_t covered_to = -1;  // the highest number counted so far in this group
    for (const auto& [low, high] : runs) {
      const std::int64_t from = std::max(low, covered_to + 1);
      if (high >= from) distinct += high - from + 1;
      covered_to = std::max(covered_to, high);
    }
    runs.clear();
  };
  for (std::size_t i = 0; i < layout.rows.size(); ++i) {
    const SweptRow& row = layout.rows[i];
    if (row.column_count <= 0) continue;
    if (runs.empty() || axes.row_text[i] != group_text) {
      close_group();
      group_text = axes.row_text[i];
    }
    const auto first = static_cast<std::size_t>(row.first_column - axes.first_column);
    const auto last = static_cast<std::size_t>(row.first_column + row.column_count - 1 - axes.first_column);
    runs.emplace_back(axes.column_text[first], axes.column_text[last]);
  }
  close_group();
  return point_count(layout) - distinct;
}

RepeatedPositions count_repeated_positions(const InjectionParameters& parameters, const SweepLayout& layout,
                                           textio::PointRecordShape shape) {
  RepeatedPositions repeated;
  repeated.injection_file =
      repeated_positions_in(layout, written_axes(parameters, layout, OutputFile::injection, shape));
  repeated.origin_file = repeated_positions_in(layout, written_axes(parameters, layout, OutputFile::origin, shape));
  return repeated;
}

}  // namespace generator
