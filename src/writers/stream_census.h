// A first pass over a run's streams, before any file is written: the mass that each size class
// of each injector carries, and the first value that the OpenFOAM tables cannot take.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pipeline/injector_info.h"
#include "pipeline/stream_block.h"
#include "pipeline/stream_writer.h"

namespace writers {

// The streams of one size class of one injector.
struct ClassCensus {
  double mass_flow = 0;  // kg/s, the streams' values added up in stream order
  std::int64_t streams = 0;
  double smallest_positive_mass_flow = 0;  // 0 while no stream carries mass
  float largest_diameter = 0;
};

// Where each injector's size classes stand in one list of all the run's classes: a stream's
// class is its place within its point, and the streams of a point are its classes in order.
class ClassLayout {
 public:
  void assign(std::span<const pipeline::InjectorInfo> injectors);
  std::size_t classes() const { return first_class_.empty() ? 0 : first_class_.back(); }
  std::size_t first_class(std::uint32_t injector) const { return first_class_[injector]; }
  std::size_t classes_of(std::uint32_t injector) const { return first_class_[injector + 1] - first_class_[injector]; }
  std::size_t class_index(std::uint32_t injector, std::int64_t stream) const {
    return first_class_[injector] + static_cast<std::size_t>(stream) % classes_of(injector);
  }

  // The classes of the streams of one block in turn, without a division for each.
  class Walk {
   public:
    Walk(const ClassLayout& layout, std::uint32_t injector, std::int64_t first_stream)
        : first_(layout.first_class(injector)),
          end_(first_ + layout.classes_of(injector)),
          at_(layout.class_index(injector, first_stream)) {}
    std::size_t operator*() const { return at_; }
    void operator++() { at_ = at_ + 1 == end_ ? first_ : at_ + 1; }

   private:
    std::size_t first_, end_, at_;
  };

 private:
  std::vector<std::size_t> first_class_;  // per injector, and one past the last
};

// A stream with a value that a table cannot take, and which value.
struct StreamFault {
  std::uint32_t injector = 0;
  std::int64_t stream = 0;  // counted from 0 within its injector
  const char* field = "";   // "x", "diameter", "mass flow" ...
  float value = 0;
};

// Streams go through the census as through a writer (the same blocks, in the same order); it
// writes nothing. A run feeds it once, then makes the writers from what it found and feeds
// them the same streams again: the injectors are deterministic.
class StreamCensus final : public pipeline::StreamWriter {
 public:
  void begin(std::span<const pipeline::InjectorInfo> injectors) override;
  void write(const pipeline::StreamBlock& block) override;
  void finish() override {}

  // One entry per size class, injector after injector, classes in order (class_index gives
  // where an injector's classes start).
  const std::vector<ClassCensus>& classes() const { return classes_; }
  const ClassLayout& layout() const { return layout_; }
  std::int64_t streams() const { return streams_; }
  std::int64_t injector_streams(std::uint32_t injector) const { return injector_streams_[injector]; }

  // The first stream, in stream order, with each kind of fault.
  const std::optional<StreamFault>& not_finite() const { return not_finite_; }
  const std::optional<StreamFault>& diameter_not_positive() const { return diameter_not_positive_; }
  const std::optional<StreamFault>& mass_flow_negative() const { return mass_flow_negative_; }
  const std::optional<StreamFault>& temperature_not_positive() const { return temperature_not_positive_; }

 private:
  ClassLayout layout_;
  std::vector<std::int64_t> injector_streams_;
  std::vector<ClassCensus> classes_;
  std::int64_t streams_ = 0;
  std::optional<StreamFault> not_finite_, diameter_not_positive_, mass_flow_negative_, temperature_not_positive_;
};

// Gives each stream its rows of a table: a stream of mass flow m gets about m / mass_per_row
// rows. The fractions are carried from stream to stream within a size class, so that a class's
// rows add up to its mass flow divided by mass_per_row, rounded once, whatever its streams
// carry. The census and the table writer share this, so that the rows a plan counts are the
// rows that are written.
class RowAllotment {
 public:
  RowAllotment(double mass_per_row, std::size_t classes) : rows_per_mass_(1 / mass_per_row), classes_(classes) {}

  // The rows of the next stream of class `size_class`, which carries `mass_flow`.
  std::int64_t rows(std::size_t size_class, float mass_flow) {
    Carried& carried = classes_[size_class];
    carried.mass_flow += static_cast<double>(mass_flow);
    const std::int64_t rows = class_rows(carried.mass_flow, rows_per_mass_);
    const std::int64_t added = rows - carried.rows;
    carried.rows = rows;
    return added;
  }

  // The rows of a whole class whose streams carried `mass_flow` in all (ClassCensus::mass_flow),
  // given 1 / mass_per_row: their product rounded half away from zero, as std::llround rounds,
  // without its call for the values of a table.
  static std::int64_t class_rows(double mass_flow, double rows_per_mass) {
    const double rows = mass_flow * rows_per_mass;
    if (!(rows >= 0 && rows < 0x1p52)) return std::llround(rows);
    const auto whole = static_cast<std::int64_t>(rows);
    return whole + (rows - static_cast<double>(whole) >= 0.5 ? 1 : 0);
  }

 private:
  struct Carried {
    double mass_flow = 0;  // the class's mass flow so far, added up in stream order
    std::int64_t rows = 0;
  };
  double rows_per_mass_;
  std::vector<Carried> classes_;
};

}  // namespace writers
