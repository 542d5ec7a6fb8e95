// How fast a scripted run makes its records: the disc as streams through two Fluent writers,
// against the renderer over the dialogue's table (point_records_bench.cpp).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_grid.h"
#include "generator/disc_streams.h"
#include "pipeline/byte_sink.h"
#include "recycling_sink.h"
#include "writers/fluent_writer.h"

namespace {

using bench::RecyclingSink;

// Times two Fluent writers fed from a single pass over the disc's streams, one writing placed
// positions and the other positions about the origin, each into its own recycled buffer. The
// layout and point count are worked out once, before timing. Each iteration makes new writers and
// new streams, so generating the streams is part of the measured time.
void BM_FluentWriters(benchmark::State& state) {
  const std::int32_t points = static_cast<std::int32_t>(state.range(0));
  const int digits = static_cast<int>(state.range(1));
  const generator::InjectionParameters parameters = bench::typical_disc(points);
  const generator::DiscGrid grid = generator::compute_disc_grid(points, parameters.disc_diameter);
  const generator::SweepLayout layout = generator::lay_out_disc(parameters, grid);
  const std::int64_t count = generator::point_count(layout);
  RecyclingSink injection, origin;
  auto block = std::make_unique<pipeline::StreamBlock>();
  std::size_t bytes = 0;
  for (auto _ : state) {
    writers::FluentWriter injection_records(injection, writers::FluentPosition::placed, digits, count, grid.step);
    writers::FluentWriter origin_records(origin, writers::FluentPosition::about_origin, digits, count, grid.step);
    injection_records.begin({});
    origin_records.begin({});
    // Calls to next use the streams up, so each iteration needs its own. The single block is
    // refilled by each call, so both writers take it before the next one.
    generator::DiscStreams streams(parameters, layout);
    while (streams.next(*block)) {
      injection_records.write(*block);
      origin_records.write(*block);
    }
    benchmark::DoNotOptimize(injection.bytes());
    benchmark::DoNotOptimize(origin.bytes());
    // Worked out from the record's shape, not measured: at five digits a record is 4 + 9 * 13 + 3
    // + 2 = 126 bytes, so 10^6 points in two files make 252000000 bytes an iteration.
    bytes = static_cast<std::size_t>(count) * 2 * (4 + 9 * static_cast<std::size_t>(digits + 8) + 3 + 2);
  }
  state.SetItemsProcessed(state.iterations() * count * 2);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FluentWriters)
    ->Args({1000000, 5})
    ->Args({10000000, 5})
    ->Args({1000000, 9})
    ->Args({10000000, 9})
    ->Unit(benchmark::kMillisecond);

}  // namespace
