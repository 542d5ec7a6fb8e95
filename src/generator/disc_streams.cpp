// A parameter file's disc as streams, one block at a time.
#include "generator/disc_streams.h"

#include <algorithm>

#include "generator/sweep_steps.h"

namespace generator {

DiscStreams::DiscStreams(const InjectionParameters& parameters, const SweepLayout& layout)
    : parameters_(parameters), layout_(layout) {}

namespace {

// The positions [first, first + count) of a row's run of columns into the block from `at`, for
// the plane of `placement`: the plane chosen once a run, each sum as the dialogue's table forms it.
template <detail::Plane plane>
void place_run(const detail::Placement& placement, const float* columns, std::size_t count, float m,
               pipeline::StreamBlock& block, std::size_t at) {
  const float along_2 = detail::placed_coordinate(m, placement.centre_2);
  const float p = placement.plane_position;
  for (std::size_t k = 0; k < count; ++k) {
    const float q = columns[k];
    const float along_1 = detail::placed_coordinate(q, placement.centre_1);
    const std::size_t i = at + k;
    if constexpr (plane == detail::Plane::xy) {
      block.x[i] = along_1, block.y[i] = along_2, block.z[i] = p;
      block.origin_x[i] = q, block.origin_y[i] = m, block.origin_z[i] = p;
    } else if constexpr (plane == detail::Plane::xz) {
      block.x[i] = along_1, block.y[i] = p, block.z[i] = along_2;
      block.origin_x[i] = q, block.origin_y[i] = p, block.origin_z[i] = m;
    } else {
      block.x[i] = p, block.y[i] = along_1, block.z[i] = along_2;
      block.origin_x[i] = p, block.origin_y[i] = q, block.origin_z[i] = m;
    }
  }
}

// The particle fields every point of a parameter file shares, for the block's streams.
void fill_particle_fields(const InjectionParameters& parameters, pipeline::StreamBlock& block) {
  std::fill_n(block.u, block.count, parameters.u);
  std::fill_n(block.v, block.count, parameters.v);
  std::fill_n(block.w, block.count, parameters.w);
  std::fill_n(block.diameter, block.count, parameters.diameter);
  std::fill_n(block.temperature, block.count, parameters.temperature);
  std::fill_n(block.mass_flow, block.count, parameters.mass_flow);
}

}  // namespace

bool DiscStreams::next(pipeline::StreamBlock& block) {
  block.count = 0;
  block.injector = 0;
  const detail::Placement placement = detail::placement_of(parameters_);
  // Whole runs of a row at once, as much of each as the block has room for.
  while (block.count < pipeline::stream_block_capacity && row_ < layout_.rows.size()) {
    const SweptRow& row = layout_.rows[row_];
    if (column_ >= row.column_count) {
      ++row_, column_ = 0;
      continue;
    }
    const std::size_t room = pipeline::stream_block_capacity - block.count;
    const auto left = static_cast<std::size_t>(row.column_count - column_);
    const std::size_t count = left < room ? left : room;
    const float* columns = layout_.columns.data() + row.first_column + column_;
    switch (placement.plane) {
      case detail::Plane::xy:
        place_run<detail::Plane::xy>(placement, columns, count, row.row_coordinate, block, block.count);
        break;
      case detail::Plane::xz:
        place_run<detail::Plane::xz>(placement, columns, count, row.row_coordinate, block, block.count);
        break;
      case detail::Plane::yz:
        place_run<detail::Plane::yz>(placement, columns, count, row.row_coordinate, block, block.count);
        break;
      case detail::Plane::none: break;
    }
    block.count += count;
    column_ += static_cast<std::int64_t>(count);
  }
  fill_particle_fields(parameters_, block);
  return block.count != 0;
}

PointTableStreams::PointTableStreams(const InjectionParameters& parameters, const PointTable& table, std::int64_t count)
    : parameters_(parameters), table_(table), count_(count) {}

bool PointTableStreams::next(pipeline::StreamBlock& block) {
  block.injector = 0;
  const std::int64_t left = count_ - next_;
  block.count = left <= 0 ? 0 : static_cast<std::size_t>(std::min<std::int64_t>(left, pipeline::stream_block_capacity));
  if (block.count == 0) return false;
  const auto copy = [&](const PointColumn& column, float* to) { std::copy_n(column.get() + next_, block.count, to); };
  copy(table_.placed_x, block.x), copy(table_.placed_y, block.y), copy(table_.placed_z, block.z);
  copy(table_.origin_x, block.origin_x), copy(table_.origin_y, block.origin_y), copy(table_.origin_z, block.origin_z);
  next_ += static_cast<std::int64_t>(block.count);
  fill_particle_fields(parameters_, block);
  return true;
}

}  // namespace generator
