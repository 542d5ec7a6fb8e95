// Points whose position, as the files write it, repeats that of an earlier point.
#include "generator/repeated_positions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "generator/disc_grid.h"
#include "generator/sweep_steps.h"
#include "textio/format/number_fields.h"

namespace generator {
namespace {

// The text of `value` in a number field of `shape`.
std::string field_text(float value, textio::PointRecordShape shape) {
  std::string text(static_cast<std::size_t>(shape.field_width()), ' ');
  textio::render_exponent_field_into(text.data(), value, shape);
  return text;
}

// How many distinct (column text, row text) pairs the stored points of a file have, where
// `column_value` and `row_value` give the file's field values of a sweep coordinate. The third
// coordinate field is the plane position in every record of both files, so it never tells two
// points apart.
template <typename ColumnValue, typename RowValue>
std::int64_t distinct_positions(const SweepLayout& layout, textio::PointRecordShape shape, ColumnValue column_value,
                                RowValue row_value) {
  // Step 1: number the texts of the column coordinates. The coordinates never fall along the
  // sweep, placing them about a centre keeps their order, and rounding to fewer digits never
  // reverses an order: equal texts stand next to each other, so a text's number is the count
  // of changes before it. (A NaN centre makes every text NaN, which is one text too.)
  std::vector<std::int64_t> column_number(layout.columns.size());
  std::string previous;
  std::int64_t changes = -1;
  for (std::size_t j = 0; j < layout.columns.size(); ++j) {
    std::string text = field_text(column_value(layout.columns[j]), shape);
    if (j == 0 || text != previous) ++changes;
    column_number[j] = changes;
    previous = std::move(text);
  }

  // Step 2: the rows come in order of their row coordinate, so rows whose row texts are equal
  // follow each other too. Within such a group each row's points cover one run of column
  // numbers, from its first column's to its last's; the group's distinct positions are the
  // numbers in the union of those runs.
  std::int64_t distinct = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> runs;
  std::string group_text;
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
  for (const SweptRow& row : layout.rows) {
    if (row.column_count <= 0) continue;
    std::string text = field_text(row_value(row.row_coordinate), shape);
    if (runs.empty() || text != group_text) {
      close_group();
      group_text = std::move(text);
    }
    const auto first = static_cast<std::size_t>(row.first_column);
    const auto last = static_cast<std::size_t>(row.first_column + row.column_count - 1);
    runs.emplace_back(column_number[first], column_number[last]);
  }
  close_group();
  return distinct;
}

}  // namespace

RepeatedPositions count_repeated_positions(const InjectionParameters& parameters, const SweepLayout& layout,
                                           textio::PointRecordShape shape) {
  RepeatedPositions repeated;
  const std::int64_t count = point_count(layout);
  if (count <= 0) return repeated;
  const double c1 = parameters.centre_1;
  const double c2 = parameters.centre_2;
  const auto unchanged = [](float coordinate) { return coordinate; };
  const std::int64_t placed = distinct_positions(
      layout, shape, [c1](float q) { return detail::placed_coordinate(q, c1); },
      [c2](float m) { return detail::placed_coordinate(m, c2); });
  const std::int64_t origin = distinct_positions(layout, shape, unchanged, unchanged);
  repeated.injection_file = count - placed;
  repeated.origin_file = count - origin;
  return repeated;
}

}  // namespace generator
