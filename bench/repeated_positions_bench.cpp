// What the precision warnings cost a run: they work from the sweep's rows and columns, so they
// stay far below the time of writing the files (BM_PointRecordWriter) at any N.
#include <benchmark/benchmark.h>

#include "bench_grid.h"
#include "generator/precision_faults.h"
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

// All that the warnings of a run find: both files' faults at the run's digits and, for a file
// that has one, the digits that cure it (the typical disc: at 10^5 uneven columns, at 10^6 and
// 10^7 repeats, cured at 6 and 7 digits).
void BM_PrecisionWarnings(benchmark::State& state) {
  const bench::FilledGrid filled = bench::filled_grid(static_cast<std::int32_t>(state.range(0)));
  const textio::PointRecordShape shape{static_cast<int>(state.range(1))};
  int cure = 0;
  for (auto _ : state) {
    for (const generator::OutputFile file : generator::both_output_files) {
      if (!generator::precision_faults(filled.parameters, filled.table.layout, file, shape).any()) continue;
      cure = generator::more_digits(filled.parameters, filled.table.layout, file, shape).without_fault.value_or(0);
    }
    benchmark::DoNotOptimize(cure);
  }
  state.counters["cure"] = cure;
  state.SetItemsProcessed(state.iterations() * filled.table.count);
}
BENCHMARK(BM_PrecisionWarnings)
    ->Args({100000, 5})
    ->Args({1000000, 5})
    ->Args({10000000, 5})
    ->Args({10000000, 9})
    ->Unit(benchmark::kMillisecond);

// What --digits auto adds: the fewest digits at which neither file has a fault.
void BM_FewestDigitsWithoutFault(benchmark::State& state) {
  const bench::FilledGrid filled = bench::filled_grid(static_cast<std::int32_t>(state.range(0)));
  int digits = 0;
  for (auto _ : state) {
    digits = generator::fewest_digits_without_fault(filled.parameters, filled.table.layout);
    benchmark::DoNotOptimize(digits);
  }
  state.counters["digits"] = digits;
}
BENCHMARK(BM_FewestDigitsWithoutFault)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
