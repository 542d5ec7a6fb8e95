// Everything injplot learns from one injection file, in one pass over it where its order allows.
#include "injplot/measures/file_summary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

#include "injplot/measures/compensated_sum.h"
#include "injplot/measures/nearest_spacing.h"
#include "injplot/measures/position_measures.h"
#include "injplot/measures/position_store.h"
#include "injplot/reading/block_summary.h"
#include "injplot/reading/ordered_blocks.h"
#include "injplot/reading/record_file.h"

namespace injplot {
namespace {

// Thrown while a file is read as it comes: its points are in no order that lets it be measured
// so, and it is read again into memory.
struct MeasureInMemory {};

bool finite(const Point& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

FileSummary start_summary(const std::string& name, const RecordFile& reader, const ReadingOptions& options) {
  const FieldLayout& layout = reader.layout();
  FileSummary summary;
  summary.name = name;
  summary.format = reader.format();
  summary.reading = options;
  summary.has_header = layout.from_header;
  for (std::size_t i = 0; i < layout.names.size(); ++i) {
    if (i == layout.coordinate[0] || i == layout.coordinate[1] || i == layout.coordinate[2]) continue;
    summary.particle_fields.push_back({layout.names[i], Range{}, 0});
  }
  for (int axis = 0; axis < 3; ++axis) summary.coordinates[axis].name = layout.names[layout.coordinate[axis]];
  if (layout.mass_flow) summary.mass_flow_field = layout.names[*layout.mass_flow];
  return summary;
}

// Step 1 of a file: read its blocks, each on some thread, gather their summaries in order, and
// hand each point with finite coordinates to `sink`, in the file's order.
// Without `fields` each field's range is left out: a file read again needs only its positions.
template <class Sink>
void read_records(RecordFile& reader, const ReadingOptions& options, FileSummary& summary, Sink& sink,
                  bool fields = true) {
  const FieldLayout& layout = reader.layout();
  std::vector<std::size_t> particle_indices;
  for (std::size_t i = 0; i < layout.names.size(); ++i) {
    if (i != layout.coordinate[0] && i != layout.coordinate[1] && i != layout.coordinate[2])
      particle_indices.push_back(i);
  }
  std::vector<std::unique_ptr<BlockReader>> parsers(std::max<std::size_t>(1, options.threads));
  for (auto& parser : parsers) parser = reader.block_reader();
  CompensatedSum mass_flow;
  std::size_t lines_before = reader.header_lines();
  std::size_t closed_at = 0;  // the line that closed the file's list of records
  const auto read = [&](TextBlock& block) { return reader.next_block(block); };
  const auto work = [&](const TextBlock& block, std::size_t thread, BlockSummary& result) {
    parsers[thread]->summarise(block, result, fields);
  };
  const auto take = [&](BlockSummary& block) {
    if (block.failure) std::rethrow_exception(block.failure);
    if (block.error_line != 0) throw InputError(reader.name(), lines_before + block.error_line, block.error);
    if (closed_at != 0 && block.records > 0) {
      throw InputError(reader.name(), lines_before + block.first_record_line,
                       "a row after the end of the table's list");
    }
    if (closed_at != 0 && block.end_line != 0) {
      throw InputError(reader.name(), lines_before + block.end_line, "a second ')' after the end of the table's list");
    }
    if (block.end_line != 0) closed_at = lines_before + block.end_line;
    lines_before += block.lines;
    for (std::string& label : block.labels) {
      if (std::find(summary.labels.begin(), summary.labels.end(), label) != summary.labels.end()) continue;
      if (summary.labels.size() == most_labels) {
        summary.more_labels = true;
        break;
      }
      summary.labels.push_back(std::move(label));
    }
    summary.more_labels = summary.more_labels || block.more_labels;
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
      if (finite(record.point)) sink.add(PointMass{record.point, finite_mass ? record.mass : 0.0, record.diameter});
    }
  };
  process_blocks_in_order(options.threads, read, work, take);
  reader.finish(summary.points, lines_before, closed_at);
  summary.total_mass_flow = mass_flow.value();
}

// Takes the points of a file in its order: holds the first ones, judges from them the axis its
// rows follow, then measures each position as its row is complete. Throws MeasureInMemory as
// soon as a point comes before its row.
class OrderedSink {
 public:
  OrderedSink(std::size_t first, std::size_t hold, std::size_t runs)
      : first_points_(std::max<std::size_t>(first, 2)), hold_(hold), runs_(runs) {}

  void add(const PointMass& point) {
    if (!rows_) {
      first_.push_back(point);
      if (first_.size() == first_points_) begin();
      return;
    }
    if (!rows_->add(point)) throw MeasureInMemory{};
  }

  bool judged() const { return rows_.has_value(); }
  std::vector<PointMass>& first_points() { return first_; }
  const AxisOrder& order() const { return order_; }
  PositionFigures finish() {
    rows_->finish();
    return measures_->finish();
  }

 private:
  void begin() {
    const std::optional<AxisOrder> order = order_of(first_);
    if (!order) throw MeasureInMemory{};
    order_ = *order;
    measures_.emplace(order_, hold_, runs_);
    rows_.emplace(order_, [this](const Position& position) { measures_->add(position); });
    std::vector<PointMass> first;
    first.swap(first_);
    for (const PointMass& point : first) {
      if (!rows_->add(point)) throw MeasureInMemory{};
    }
  }

  std::size_t first_points_;
  std::size_t hold_;
  std::size_t runs_;
  std::vector<PointMass> first_;
  AxisOrder order_;
  std::optional<PositionMeasures> measures_;
  std::optional<RowSorter> rows_;
};

// Step 2: what the positions tell, in the summary's plane.
void take_figures(FileSummary& summary, PositionFigures& figures) {
  summary.positions = figures.positions;
  summary.repeated = figures.points - figures.positions;
  summary.repeated_records = figures.same_diameter;
  summary.shared_positions = figures.shared_positions;
  summary.points_on_shared = figures.points_on_shared;
  summary.mass_on_shared = figures.mass_on_shared;
  summary.position_mass = figures.mass;
  summary.smallest_spacing = figures.smallest_spacing;
  if (summary.positions == 0) return;
  const int across = summary.plane.horizontal;
  const int up = summary.plane.vertical;
  summary.columns = {std::move(figures.columns[across]), std::move(figures.columns[up])};
  summary.gaps = {measure_gaps(summary.columns[0], across, summary.positions, summary.extents[up].constant()),
                  measure_gaps(summary.columns[1], up, summary.positions, summary.extents[across].constant())};
  summary.hull = std::move(figures.hulls[summary.plane.normal]);
  const std::vector<PlanePoint>& hull = summary.hull;
  summary.outline = smallest_enclosing_circle(hull.size(), [&](std::size_t i) { return hull[i]; });
}

// The positions held in memory, sorted in the plane's order of rows, measured.
void measure_held(FileSummary& summary, std::vector<Position> positions) {
  summary.measuring = Measuring::in_memory;
  summary.order = order_for(summary.plane);
  PositionMeasures measures(summary.order, 0);
  for (const Position& position : positions) measures.add(position);
  PositionFigures figures = measures.finish();
  if (figures.spacing_gave_up) {
    std::vector<Point> points;
    points.reserve(positions.size());
    for (const Position& position : positions) points.push_back(position.point);
    figures.smallest_spacing = measure_spacing(points).smallest;
  }
  take_figures(summary, figures);
  summary.held = std::move(positions);
  summary.all_held = true;
}

FileSummary summarise_in_memory(const std::string& name, const ReadingOptions& options) {
  const std::unique_ptr<RecordFile> reader = open_record_file(name, options.block_size);
  FileSummary summary = start_summary(name, *reader, options);
  PositionStore store;
  read_records(*reader, options, summary, store);
  summary.plane = plane_of(summary.extents);
  measure_held(summary, store.take(order_for(summary.plane)));
  return summary;
}

// Measured as read, or nothing when the file must be held in memory to be measured.
std::optional<FileSummary> summarise_as_read(const std::string& name, const ReadingOptions& options) {
  const std::unique_ptr<RecordFile> reader = open_record_file(name, options.block_size);
  FileSummary summary = start_summary(name, *reader, options);
  OrderedSink sink(options.first_points, options.held_positions, options.kept_runs);
  try {
    read_records(*reader, options, summary, sink);
  } catch (const MeasureInMemory&) {
    return std::nullopt;
  }
  summary.plane = plane_of(summary.extents);
  if (!sink.judged()) {
    // A file of few points: held whole already.
    PositionStore store;
    for (const PointMass& point : sink.first_points()) store.add(point);
    measure_held(summary, store.take(order_for(summary.plane)));
    return summary;
  }
  PositionFigures figures = sink.finish();
  // The hull is not known along the order's primary axis, nor the spacing when the sweep gave
  // up: held in memory, the positions tell both.
  if (figures.spacing_gave_up || !figures.hull_known[summary.plane.normal]) return std::nullopt;
  summary.order = sink.order();
  take_figures(summary, figures);
  summary.all_held = figures.all_held;
  summary.held = std::move(figures.held);
  // The runs give the positions again where their columns are the plane's across or up ones.
  if (figures.runs_kept && !summary.all_held && summary.positions > 0 && summary.plane.normal == summary.order.last()) {
    const std::vector<double>& columns = summary.columns[summary.order.secondary() == summary.plane.horizontal ? 0 : 1];
    if (figures.runs.fits(columns)) summary.runs = std::move(figures.runs);
  }
  return summary;
}

}  // namespace

std::size_t FileSummary::non_finite_values() const {
  std::size_t count = 0;
  for (const FieldSummary& field : coordinates) count += field.non_finite;
  for (const FieldSummary& field : particle_fields) count += field.non_finite;
  return count;
}

std::size_t helping_threads() {
  // Two are as fast as more: the thread that reads and the calling thread, which measures, keep
  // pace with what two parse; and where the program runs on two processors only (which a
  // process cannot tell from the count of the machine's), more threads than that cost time.
  const unsigned processors = std::thread::hardware_concurrency();
  return processors <= 1 ? 0 : std::min<std::size_t>(processors - 1, 2);
}

FileSummary summarise_file(const std::string& name, const ReadingOptions& options) {
  // A file that cannot be read twice (a pipe) is held in memory from the start.
  std::error_code error;
  if (std::filesystem::is_regular_file(name, error)) {
    if (std::optional<FileSummary> summary = summarise_as_read(name, options)) return std::move(*summary);
  }
  return summarise_in_memory(name, options);
}

void for_each_position(const FileSummary& file, const std::function<void(const Position&)>& take) {
  if (file.all_held) {
    for (const Position& position : file.held) take(position);
    return;
  }
  if (!file.runs.empty()) {
    const std::vector<double>& columns = file.columns[file.order.secondary() == file.plane.horizontal ? 0 : 1];
    file.runs.given(columns, file.order, take);
    return;
  }
  // Read again, the positions come as they did the first time, or the file has changed.
  const InputError changed(file.name, 0, "changed while it was read");
  std::size_t positions = 0;
  RowSorter rows(file.order, [&](const Position& position) {
    if (++positions > file.positions) throw changed;
    take(position);
  });
  struct Replay {
    RowSorter& rows;
    const InputError& changed;
    void add(const PointMass& point) {
      if (!rows.add(point)) throw changed;
    }
  };
  Replay replay{rows, changed};
  const std::unique_ptr<RecordFile> reader = open_record_file(file.name, file.reading.block_size);
  FileSummary again = start_summary(file.name, *reader, file.reading);
  read_records(*reader, file.reading, again, replay, false);
  rows.finish();
  if (positions != file.positions || again.points != file.points) throw changed;
}

}  // namespace injplot
