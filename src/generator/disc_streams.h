// A parameter file's disc as streams: the accepted grid positions, one block at a time, each
// with the particle fields that every point of the file shares; from the sweep's layout (a
// scripted run), or from the dialogue's table that the sweep filled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "generator/injection_parameters.h"
#include "generator/point_table.h"
#include "pipeline/stream_source.h"

namespace generator {

// Gives the positions of `layout` in sweep order, each placed about the centre and about the
// in-plane origin exactly as the dialogue's table holds them, with u, v, w, the diameter, the
// temperature and the mass flow of `parameters`. Holds nothing of the points: its memory is
// the layout's, whatever the number of points. Both arguments must outlive it.
class DiscStreams : public pipeline::StreamSource {
 public:
  DiscStreams(const InjectionParameters& parameters, const SweepLayout& layout);

  bool next(pipeline::StreamBlock& block) override;

 private:
  const InjectionParameters& parameters_;
  const SweepLayout& layout_;
  std::size_t row_ = 0;      // the row the next position is in
  std::int64_t column_ = 0;  // its place in that row's run of columns
};

// Gives the first `count` entries of `table`, in table order, with the particle fields of
// `parameters`: the dialogue's points as it stored them. Both must outlive it.
class PointTableStreams : public pipeline::StreamSource {
 public:
  PointTableStreams(const InjectionParameters& parameters, const PointTable& table, std::int64_t count);

  bool next(pipeline::StreamBlock& block) override;

 private:
  const InjectionParameters& parameters_;
  const PointTable& table_;
  std::int64_t count_;
  std::int64_t next_ = 0;  // the entry the next block starts with
};

}  // namespace generator
