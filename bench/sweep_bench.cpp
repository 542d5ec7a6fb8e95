// How fast the disc is swept: linear in the trip count K and the points, against the K x K sweep.
#include <benchmark/benchmark.h>

#include "bench_grid.h"
#include "literal_sweep.h"

namespace {

// The sweep of the typical disc, as the driver runs it: linear in the points.
void BM_Sweep(benchmark::State& state) {
  const auto points = static_cast<std::int32_t>(state.range(0));
  const generator::InjectionParameters parameters = bench::typical_disc(points);
  const generator::DiscGrid grid = generator::compute_disc_grid(points, parameters.disc_diameter);
  generator::PointTable table = generator::allocate_point_table(points);
  for (auto _ : state) benchmark::DoNotOptimize(generator::generate_disc_points(parameters, grid, table));
  state.SetItemsProcessed(state.iterations() * table.count);
}
BENCHMARK(BM_Sweep)->Arg(10000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// A tiny disc with 100 points: the trip count K is far above n, and only a sweep linear in K
// stays affordable. The argument is the diameter in units of 1e-12.
template <std::int64_t (*sweep)(const generator::InjectionParameters&, const generator::DiscGrid&,
                                generator::PointTable&)>
void BM_TinySpacing(benchmark::State& state) {
  generator::InjectionParameters parameters = bench::typical_disc(100);
  parameters.disc_diameter = static_cast<float>(state.range(0)) * 1e-12f;
  const generator::DiscGrid grid = generator::compute_disc_grid(100, parameters.disc_diameter);
  generator::PointTable table = generator::allocate_point_table(100);
  for (auto _ : state) benchmark::DoNotOptimize(sweep(parameters, grid, table));
  state.counters["K"] = grid.trip_count;
  state.counters["points"] = static_cast<double>(table.count);
}
BENCHMARK(BM_TinySpacing<generator::generate_disc_points>)
    ->Arg(100000)
    ->Arg(1000)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);
// The literal sweep visits all K x K positions: about 100 times K, 10^4 times the time.
BENCHMARK(BM_TinySpacing<test_support::generate_disc_points_literally>)
    ->Arg(100000)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// The literal sweep of the typical disc: K is about the square root of N there, so K squared
// is about N and both sweeps are linear in the points.
void BM_SweepLiterally(benchmark::State& state) {
  const auto points = static_cast<std::int32_t>(state.range(0));
  const generator::InjectionParameters parameters = bench::typical_disc(points);
  const generator::DiscGrid grid = generator::compute_disc_grid(points, parameters.disc_diameter);
  generator::PointTable table = generator::allocate_point_table(points);
  for (auto _ : state) {
    benchmark::DoNotOptimize(test_support::generate_disc_points_literally(parameters, grid, table));
  }
  state.SetItemsProcessed(state.iterations() * table.count);
}
BENCHMARK(BM_SweepLiterally)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
