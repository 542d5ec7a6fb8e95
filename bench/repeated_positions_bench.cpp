// What finding repeated positions costs a run: it works from the sweep's rows and columns, so
// it stays far below the time of writing the files (BM_PointRecordWriter) at any N.
#include <benchmark/benchmark.h>

#include "bench_grid.h"
#include "generator/repeated_positions.h"

namespace {

void BM_RepeatedPositions(benchmark::State& state) {
  const bench::FilledGrid filled = bench::filled_grid(static_cast<std::int32_t>(state.range(0)));
  const textio::PointRecordShape shape{static_cast<int>(state.range(1))};
  generator::RepeatedPositions repeated;
  for (auto _ : state) {
    repeated = generator::count_repeated_positions(filled.parameters, filled.table.layout, shape);
    benchmark::DoNotOptimize(repeated);
  }
  state.counters["repeats"] = static_cast<double>(repeated.injection_file);
  state.SetItemsProcessed(state.iterations() * filled.table.count);
}
BENCHMARK(BM_RepeatedPositions)
    ->Args({1000000, 5})
    ->Args({10000000, 5})
    ->Args({10000000, 9})
    ->Unit(benchmark::kMillisecond);

}  // namespace
