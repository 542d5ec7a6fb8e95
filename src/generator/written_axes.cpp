// The sweep's columns and rows as one file's records write them.
#include "generator/written_axes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <span>

#include "generator/sweep_steps.h"
#include "textio/format/number_fields.h"

namespace generator {
namespace {

using FieldText =
    std::array<char, static_cast<std::size_t>(textio::PointRecordShape{textio::most_significant_digits}.field_width())>;

// Numbers the texts of `coordinates` (each placed by `written`) and appends the value of each
// distinct text to `values`. A NaN centre makes every text NaN, which is one text too.
template <typename Coordinates, typename Written>
void number_texts(const Coordinates& coordinates, textio::PointRecordShape shape, Written written,
                  std::vector<std::int64_t>& numbers, std::vector<double>& values) {
  const auto width = static_cast<std::size_t>(shape.field_width());
  FieldText text{}, previous{};
  for (const auto& coordinate : coordinates) {
    const auto value = written(coordinate);
    if (!value) {
      numbers.push_back(-1);
      continue;
    }
    textio::render_exponent_field_into(text.data(), *value, shape);
    if (values.empty() || std::memcmp(text.data(), previous.data(), width) != 0) {
      // The number the text stands for, read back: from the blanks on the left, which from_chars
      // does not take. NaN and Infinity read as themselves.
      const char* const begin = text.data();
      const char* const end = begin + width;
      const char* const first = std::find_if(begin, end, [](char c) { return c != ' '; });
      const char* const last = std::find(first, end, ' ');
      double read = 0;
      std::from_chars(first, last, read);
      values.push_back(read);
      previous = text;
    }
    numbers.push_back(static_cast<std::int64_t>(values.size()) - 1);
  }
}

}  // namespace

WrittenAxes written_axes(const InjectionParameters& parameters, const SweepLayout& layout, OutputFile file,
                         textio::PointRecordShape shape) {
  WrittenAxes axes;
  // The columns some row writes: each row's run holds the column nearest zero, so together they
  // are one run, from the lowest first column to the highest last one.
  std::int64_t first = static_cast<std::int64_t>(layout.columns.size());
  std::int64_t end = 0;
  for (const SweptRow& row : layout.rows) {
    if (row.column_count <= 0) continue;
    first = std::min(first, row.first_column);
    end = std::max(end, row.first_column + row.column_count);
  }
  if (first >= end) return axes;
  axes.first_column = first;

  const bool placed = file == OutputFile::injection;
  const double c1 = parameters.centre_1;
  const double c2 = parameters.centre_2;
  const auto columns = std::span<const float>(layout.columns)
                           .subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first));
  number_texts(
      columns, shape, [&](float q) { return std::optional<float>(placed ? detail::placed_coordinate(q, c1) : q); },
      axes.column_text, axes.column_values);
  number_texts(
      layout.rows, shape,
      [&](const SweptRow& row) {
        if (row.column_count <= 0) return std::optional<float>();
        const float m = row.row_coordinate;
        return std::optional<float>(placed ? detail::placed_coordinate(m, c2) : m);
      },
      axes.row_text, axes.row_values);
  return axes;
}

}  // namespace generator
