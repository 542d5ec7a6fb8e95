// The sweep's columns and rows as one file's records write them: their texts at one shape,
// numbered in order, and the values the texts stand for.
#pragma once

#include <cstdint>
#include <vector>

#include "generator/injection_parameters.h"
#include "generator/point_table.h"
#include "textio/format/point_record_shape.h"

namespace generator {

// The two files of a run: the injection file places the sweep's coordinates about the centre,
// the origin file holds them unchanged.
enum class OutputFile { injection, origin };

inline constexpr OutputFile both_output_files[] = {OutputFile::injection, OutputFile::origin};

// A file's written columns and rows. Texts are numbered from 0 in the order of their
// coordinates: the coordinates never fall along the sweep, placing them about a centre keeps
// their order, and rounding to a shape's digits never reverses an order, so equal texts stand
// next to each other and a text's number is the count of changes before it.
struct WrittenAxes {
  std::int64_t first_column = 0;          // the first column of the layout that a row writes
  std::vector<std::int64_t> column_text;  // for each column from first_column on that a row writes
  std::vector<double> column_values;      // for each distinct column text, in order: its value
  std::vector<std::int64_t> row_text;     // for each row of the layout; -1 for a row of no points
  std::vector<double> row_values;         // for each distinct row text, in order: its value
};

// The written axes of `file` at `shape`, from the sweep's layout and the parameters' centre.
// Throws std::bad_alloc when its memory cannot be had.
WrittenAxes written_axes(const InjectionParameters& parameters, const SweepLayout& layout, OutputFile file,
                         textio::PointRecordShape shape);

}  // namespace generator
