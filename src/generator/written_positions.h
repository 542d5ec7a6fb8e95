// What a design's files make of its points' positions: positions that their digits cannot tell
// apart, and a square grid's columns or rows written unevenly far apart.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "generator/precision_faults.h"
#include "injectors/design_streams.h"
#include "pipeline/stream_writer.h"

namespace generator {

// How a file writes a coordinate. Two coordinates are written alike when, and only when, their
// keys are equal.
struct CoordinateText {
  // Significant digits, 5 to 9, as the records and the tables write them (from 8 on the shortest
  // text where it is no longer); or 0 for the shortest text that reads back as the value. 9 and 0
  // tell every value apart but zero's sign.
  int digits = 9;
  // The file writes -0 as 0 (the records and the tables do; the CSV's shortest text does not).
  bool zeros_alike = true;

  bool tells_values_apart() const { return digits == 0 || digits >= 9; }
  // The key of `value`'s text: at most 40 bits.
  std::uint64_t key(float value) const;
  // The value the text of `value` stands for.
  double written_value(float value) const;
  bool operator==(const CoordinateText&) const = default;
};

// The faults of one way of writing a design's positions.
struct WrittenFaults {
  std::int64_t points = 0;
  std::int64_t repeats = 0;          // points whose position repeats an earlier point's, over every injector
  std::optional<UnevenGaps> uneven;  // of the first square grid in an axis plane that has them
  std::string uneven_injector;       // that grid's injector
  double uneven_spacing = 0;         // and its spacing
  bool negative_zero = false;        // some coordinate is -0
  bool any() const { return repeats > 0 || uneven.has_value(); }
};

// The faults of writing `design`'s streams as `text` does, counted exactly: each point's three
// keys go into a hash table of at most about 32 MiB. Where the points are more than the table
// holds at half load, they are split by a hash of their keys into as many parts as that takes,
// and the streams are given once for each part, restarted in between (the injectors give the
// same streams every time). `along` are more writers that take the first pass's streams with
// the count (a census, the tallies of the summary). The streams are restarted at the end. Throws
// std::bad_alloc when the table cannot be had.
WrittenFaults written_faults(injectors::DesignStreams& streams, const design::Design& design, CoordinateText text,
                             std::span<pipeline::StreamWriter* const> along = {});

// The fewest digits from `text`'s up to 9 at which the design's positions have no fault, and no
// repeat, as precision_warning names them.
MoreDigits more_design_digits(injectors::DesignStreams& streams, const design::Design& design, CoordinateText text);

}  // namespace generator
