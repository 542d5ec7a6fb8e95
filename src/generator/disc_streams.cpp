// A parameter file's disc as streams, one block at a time.
#include "generator/disc_streams.h"

#include "generator/sweep_steps.h"

namespace generator {

DiscStreams::DiscStreams(const InjectionParameters& parameters, const SweepLayout& layout)
    : parameters_(parameters), layout_(layout) {}

bool DiscStreams::next(pipeline::StreamBlock& block) {
  block.count = 0;
  block.injector = 0;
  const detail::Placement placement = detail::placement_of(parameters_);
  while (block.count < pipeline::stream_block_capacity && row_ < layout_.rows.size()) {
    const SweptRow& row = layout_.rows[row_];
    if (column_ >= row.column_count) {
      ++row_, column_ = 0;
      continue;
    }
    const std::size_t i = block.count++;
    const float q = layout_.columns[static_cast<std::size_t>(row.first_column + column_++)];
    const detail::PlacedPoint point = detail::place(placement, q, row.row_coordinate);
    block.x[i] = point.placed_x, block.y[i] = point.placed_y, block.z[i] = point.placed_z;
    block.origin_x[i] = point.origin_x, block.origin_y[i] = point.origin_y, block.origin_z[i] = point.origin_z;
    block.u[i] = parameters_.u, block.v[i] = parameters_.v, block.w[i] = parameters_.w;
    block.diameter[i] = parameters_.diameter, block.temperature[i] = parameters_.temperature;
    block.mass_flow[i] = parameters_.mass_flow;
  }
  return block.count != 0;
}

}  // namespace generator
