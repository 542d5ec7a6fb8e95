// Everything injplot learns from one injection file in one pass over it.
#include "injplot/measures/file_summary.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "injplot/measures/compensated_sum.h"
#include "injplot/measures/nearest_spacing.h"
#include "injplot/reading/block_summary.h"
#include "injplot/reading/injection_reader.h"
#include "injplot/reading/ordered_blocks.h"

namespace injplot {
namespace {

// Step 1 of a file: read its blocks, each on some thread, and gather their summaries in order.
void gather_blocks(InjectionReader& reader, const ReadingOptions& options, FileSummary& summary,
                   std::vector<std::size_t>& particle_indices, CompensatedSum& mass_flow) {
  const FieldLayout& layout = reader.layout();
  std::vector<RecordParser> parsers(std::max<std::size_t>(1, options.threads), RecordParser(layout));
  std::size_t lines_before = reader.header_lines();
  const auto read = [&](TextBlock& block) { return reader.next_block(block); };
  const auto work = [&](const TextBlock& block, std::size_t thread, BlockSummary& result) {
    summarise_block(block, layout, parsers[thread], result);
  };
  const auto take = [&](BlockSummary& block) {
    if (block.failure) std::rethrow_exception(block.failure);
    if (block.error_line != 0) throw InputError(reader.name(), lines_before + block.error_line, block.error);
    lines_before += block.lines;
    summary.points += block.records;
    summary.non_finite_points += block.non_finite_points;
    for (int axis = 0; axis < 3; ++axis) {
      summary.extents[axis].add(block.extents[axis]);
      summary.coordinates[axis].non_finite += block.non_finite[layout.coordinate[axis]];
    }
    for (std::size_t k = 0; k < particle_indices.size(); ++k) {
      summary.particle_fields[k].range.add(block.field_ranges[particle_indices[k]]);
      summary.particle_fields[k].non_finite += block.non_finite[particle_indices[k]];
    }
    // One record after the other, as a plain reading would: the total is the same wherever
    // the blocks begin. A mass flow that is not finite counts as none.
    for (const PositionRecord& record : block.positions) {
      const bool finite_mass = std::isfinite(record.mass);
      if (finite_mass && layout.mass_flow) mass_flow.add(record.mass);
      const Point& p = record.point;
      if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) {
        summary.positions.add(p, finite_mass ? record.mass : 0.0);
      }
    }
  };
  process_blocks_in_order(options.threads, read, work, take);
}

// Step 2: what the distinct positions tell, one measure after the other, so that the memory each
// needs for a while is never needed at once.
void measure_positions(FileSummary& summary) {
  summary.positions.finish();
  summary.repeated = summary.positions.points() - summary.positions.size();
  if (summary.positions.size() == 0) return;
  summary.plane = plane_of(summary.extents);
  summary.smallest_spacing = smallest_spacing(summary.positions);
  const int across = summary.plane.horizontal;
  const int up = summary.plane.vertical;
  const DistinctPositions& positions = summary.positions;
  summary.outline = smallest_enclosing_circle(positions.size(), [&](std::size_t i) {
    return PlanePoint{positions[i].point[across], positions[i].point[up]};
  });
  summary.gaps = {measure_gaps(summary.positions, across, up), measure_gaps(summary.positions, up, across)};
}

}  // namespace

std::size_t FileSummary::non_finite_values() const {
  std::size_t count = 0;
  for (const FieldSummary& field : coordinates) count += field.non_finite;
  for (const FieldSummary& field : particle_fields) count += field.non_finite;
  return count;
}

std::size_t helping_threads() {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors <= 1 ? 0 : std::min<std::size_t>(processors, 4);
}

FileSummary summarise_file(const std::string& name, const ReadingOptions& options) {
  InjectionReader reader(name, options.block_size);
  const FieldLayout& layout = reader.layout();

  FileSummary summary;
  summary.name = name;
  summary.has_header = layout.from_header;
  std::vector<std::size_t> particle_indices;
  for (std::size_t i = 0; i < layout.names.size(); ++i) {
    if (i == layout.coordinate[0] || i == layout.coordinate[1] || i == layout.coordinate[2]) continue;
    particle_indices.push_back(i);
    summary.particle_fields.push_back({layout.names[i], Range{}, 0});
  }
  for (int axis = 0; axis < 3; ++axis) summary.coordinates[axis].name = layout.names[layout.coordinate[axis]];
  if (layout.mass_flow) summary.mass_flow_field = layout.names[*layout.mass_flow];

  CompensatedSum mass_flow;
  gather_blocks(reader, options, summary, particle_indices, mass_flow);
  summary.total_mass_flow = mass_flow.value();
  measure_positions(summary);
  return summary;
}

}  // namespace injplot
