// How fast point records are made: the format walk against the writer that renders each value once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "bench_grid.h"
#include "textio/format/number_fields.h"
#include "textio/format/point_record_renderer.h"
#include "textio/format/record_format.h"

namespace {

// Times the rendering of point records in memory at three levels: one exponent field, whole
// records through a format walk, and whole records through a renderer with its digits fixed at
// compile time. The disc's table is filled before the timed loop, so the sweep is not measured.
// Both record benchmarks render each point twice, at its placed position and about the origin, so
// they count two records a point.
constexpr std::size_t buffer_size = 1 << 20;  // the size of a disk file's gathered output
constexpr std::size_t record_size = textio::five_digit_records.length_with_end();

// The order matters: these six values follow the three coordinates in a record, and both the
// format walk and the renderer are handed them in this order.
std::array<float, 6> particle_of(const generator::InjectionParameters& p) {
  return {p.u, p.v, p.w, p.diameter, p.temperature, p.mass_flow};
}

// One field, over the coordinates of a grid row.
void BM_ExponentField(benchmark::State& state) {
  const bench::FilledGrid filled = bench::filled_grid(1000000);
  const textio::PointRecordShape shape{static_cast<int>(state.range(0))};
  // Sized for the most digits a shape may have, so one buffer serves every digit count the
  // benchmark is run with.
  char field[textio::PointRecordShape{textio::most_significant_digits}.field_width()];
  std::int64_t j = 0;
  for (auto _ : state) {
    textio::render_exponent_field_into(field, filled.table.origin_x[j], shape);
    benchmark::DoNotOptimize(field);
    // Back to the first point after the last, since the number of iterations is not tied to the
    // table's size.
    if (++j == filled.table.count) j = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExponentField)->Arg(5)->Arg(9);

// The reference: the format walk into a string, as write_formatted does, both files' records.
void BM_FormatWalk(benchmark::State& state) {
  const bench::FilledGrid filled = bench::filled_grid(static_cast<std::int32_t>(state.range(0)));
  const generator::PointTable& t = filled.table;
  const auto particle = particle_of(filled.parameters);
  std::array<float, 9> values{};
  // Slots 3 to 8 stay the same for the whole table; only the coordinates in slots 0 to 2 change
  // from record to record.
  std::copy(particle.begin(), particle.end(), values.begin() + 3);
  std::string record;
  for (auto _ : state) {
    for (std::int64_t j = 0; j < t.count; ++j) {
      values[0] = t.placed_x[j], values[1] = t.placed_y[j], values[2] = t.placed_z[j];
      // Rendering appends, so without this the string would grow by a record each time.
      record.clear();
      textio::append_formatted_record(record, textio::point_record_format(), values);
      benchmark::DoNotOptimize(record.data());
      values[0] = t.origin_x[j], values[1] = t.origin_y[j], values[2] = t.origin_z[j];
      record.clear();
      textio::append_formatted_record(record, textio::point_record_format(), values);
      benchmark::DoNotOptimize(record.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * t.count * 2);
  state.SetBytesProcessed(state.iterations() * t.count * 2 * static_cast<std::int64_t>(record_size));
}
BENCHMARK(BM_FormatWalk)->Arg(100000)->Unit(benchmark::kMillisecond);

// The writer filling two gathered buffers, interleaved as the two files are written.
template <int SignificantDigits>
void BM_PointRecordWriter(benchmark::State& state, const char* plane) {
  using Renderer = textio::PointRecordRenderer<SignificantDigits>;
  const bench::FilledGrid filled = bench::filled_grid(static_cast<std::int32_t>(state.range(0)), plane);
  const generator::PointTable& t = filled.table;
  const auto particle = particle_of(filled.parameters);
  std::unique_ptr<char[]> injection(new char[buffer_size]), origin(new char[buffer_size]);
  for (auto _ : state) {
    // Made anew in each iteration, so the cost of setting up a renderer counts towards the pass
    // over the table.
    Renderer injection_records(particle, t.count, filled.grid.step);
    Renderer origin_records(particle, t.count, filled.grid.step);
    std::size_t used = 0;
    for (std::int64_t j = 0; j < t.count; ++j) {
      // One offset serves both buffers because their records have equal length. The check comes
      // before rendering, so no record crosses the end: if a record took 126 bytes, 8322 would
      // fill 1048572 of the 1048576 bytes, and the next would start at 0 again.
      if (used + Renderer::record_size > buffer_size) used = 0;
      injection_records.render(injection.get() + used, t.placed_x[j], t.placed_y[j], t.placed_z[j]);
      origin_records.render(origin.get() + used, t.origin_x[j], t.origin_y[j], t.origin_z[j]);
      used += Renderer::record_size;
    }
    // Nothing reads the buffers, so their addresses are passed on to keep the compiler from
    // dropping the stores.
    benchmark::DoNotOptimize(injection.get());
    benchmark::DoNotOptimize(origin.get());
  }
  state.SetItemsProcessed(state.iterations() * t.count * 2);
  state.SetBytesProcessed(state.iterations() * t.count * 2 * static_cast<std::int64_t>(Renderer::record_size));
}
void BM_PointRecordWriter5(benchmark::State& state, const char* plane) { BM_PointRecordWriter<5>(state, plane); }
void BM_PointRecordWriter9(benchmark::State& state, const char* plane) { BM_PointRecordWriter<9>(state, plane); }
BENCHMARK_CAPTURE(BM_PointRecordWriter5, xy, "xy")->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointRecordWriter5, xz, "xz")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointRecordWriter5, yz, "yz")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointRecordWriter9, xy, "xy")->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
