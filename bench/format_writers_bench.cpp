// How fast the OpenFOAM tables and the CSV files are written: nanoseconds per row of each
// format, over the streams of the typical disc (every point a stream), and of a tenth as many
// points with ten size classes each, as a Rosin-Rammler design has them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench_grid.h"
#include "pipeline/byte_sink.h"
#include "pipeline/stream_block.h"
#include "writers/csv_writer.h"
#include "writers/openfoam_plan.h"
#include "writers/openfoam_table_writer.h"
#include "writers/stream_census.h"

namespace {

constexpr std::size_t buffer_size = 1 << 20;  // the size of a file's gathered output

// A sink that fills one buffer over and over, as a file's gathered output is handed over.
class RecyclingSink final : public pipeline::ByteSink {
 public:
  RecyclingSink() : buffer_(new char[buffer_size]) {}
  char* room(std::size_t size) override {
    if (used_ + size > buffer_size) used_ = 0;
    return buffer_.get() + used_;
  }
  void commit(std::size_t size) override {
    used_ += size;
    bytes_ += static_cast<std::int64_t>(size);
  }
  std::int64_t bytes() const { return bytes_; }

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::int64_t bytes_ = 0;
};

struct Streams {
  std::vector<pipeline::InjectorInfo> injectors;
  std::vector<std::unique_ptr<pipeline::StreamBlock>> blocks;
  std::int64_t count = 0;
};

// The typical disc's points, each with `classes` streams of 10 to 100 um whose mass fractions
// fall off from the first class as a Rosin-Rammler spectrum's do.
Streams disc_streams(std::int32_t points, std::int32_t classes) {
  const bench::FilledGrid filled = bench::filled_grid(points);
  const generator::PointTable& t = filled.table;
  Streams streams;
  pipeline::InjectorInfo injector;
  injector.name = "core";
  injector.classes = classes;
  injector.density = 1000.0;
  injector.specific_heat = 4200.0;
  pipeline::Composition composition;
  composition.liquid = 1;
  composition.liquid_species = {{"H2O", 1.0}};
  injector.composition = composition;
  std::vector<double> fractions(static_cast<std::size_t>(classes));
  for (std::size_t k = 0; k < fractions.size(); ++k) fractions[k] = std::exp(-0.3 * static_cast<double>(k));
  double sum = 0;
  for (const double f : fractions) sum += f;
  const double point_mass_flow = 1e-6;
  injector.total_mass_flow = point_mass_flow * static_cast<double>(t.count);
  streams.injectors.push_back(injector);
  auto block = std::make_unique<pipeline::StreamBlock>();
  for (std::int64_t j = 0; j < t.count; ++j) {
    for (std::int32_t k = 0; k < classes; ++k) {
      const std::size_t i = block->count++;
      block->x[i] = block->origin_x[i] = t.placed_x[j];
      block->y[i] = block->origin_y[i] = t.placed_y[j];
      block->z[i] = block->origin_z[i] = t.placed_z[j];
      block->u[i] = 0;
      block->v[i] = 0;
      block->w[i] = 20;
      block->diameter[i] = 1e-5f * static_cast<float>(k + 1);
      block->temperature[i] = 300;
      block->mass_flow[i] = static_cast<float>(point_mass_flow * fractions[static_cast<std::size_t>(k)] / sum);
      if (block->count == pipeline::stream_block_capacity) {
        streams.blocks.push_back(std::move(block));
        block = std::make_unique<pipeline::StreamBlock>();
      }
    }
  }
  if (block->count > 0) streams.blocks.push_back(std::move(block));
  streams.count = t.count * classes;
  return streams;
}

void feed(pipeline::StreamWriter& writer, const Streams& streams) {
  writer.begin(streams.injectors);
  for (const auto& block : streams.blocks) writer.write(*block);
  writer.finish();
}

// Steps of 0.1 s, long enough for a parcel to hold a particle of the largest class.
writers::OpenFoamPlanOutcome plan_of(const Streams& streams, writers::OpenFoamKind kind, int digits) {
  writers::StreamCensus census;
  feed(census, streams);
  writers::OpenFoamSettings settings;
  settings.kind = kind;
  settings.digits = digits;
  settings.duration = 0.3;
  settings.time_step = 0.1;
  return writers::plan_openfoam_table(streams.injectors, census, settings);
}

// Arguments: points, classes, digits (0: shortest).
void BM_OpenFoamTable(benchmark::State& state, writers::OpenFoamKind kind) {
  const Streams streams =
      disc_streams(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
  const writers::OpenFoamPlanOutcome outcome = plan_of(streams, kind, static_cast<int>(state.range(2)));
  if (!outcome.plan) {
    state.SkipWithError(outcome.refusal.c_str());
    return;
  }
  const writers::OpenFoamPlan& plan = *outcome.plan;
  RecyclingSink sink;
  for (auto _ : state) {
    writers::OpenFoamTableWriter writer(sink, plan);
    feed(writer, streams);
    benchmark::DoNotOptimize(writer.tally().rows);
  }
  state.SetItemsProcessed(state.iterations() * plan.rows);
  state.SetBytesProcessed(sink.bytes());
  state.counters["rows_per_stream"] = static_cast<double>(plan.rows) / static_cast<double>(streams.count);
}
void BM_KinematicTable(benchmark::State& state) { BM_OpenFoamTable(state, writers::OpenFoamKind::kinematic); }
void BM_ReactingTable(benchmark::State& state) { BM_OpenFoamTable(state, writers::OpenFoamKind::reacting); }
BENCHMARK(BM_KinematicTable)
    ->Args({1000000, 1, 0})
    ->Args({1000000, 1, 7})
    ->Args({100000, 10, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReactingTable)->Args({1000000, 1, 0})->Args({100000, 10, 0})->Unit(benchmark::kMillisecond);

void BM_Csv(benchmark::State& state) {
  const Streams streams =
      disc_streams(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
  RecyclingSink sink;
  for (auto _ : state) {
    writers::CsvWriter writer(sink, writers::CsvSettings{static_cast<int>(state.range(2))});
    feed(writer, streams);
  }
  state.SetItemsProcessed(state.iterations() * streams.count);
  state.SetBytesProcessed(sink.bytes());
}
BENCHMARK(BM_Csv)->Args({1000000, 1, 0})->Args({1000000, 1, 7})->Args({100000, 10, 0})->Unit(benchmark::kMillisecond);

// The first pass over the streams, before a table is planned.
void BM_StreamCensus(benchmark::State& state) {
  const Streams streams =
      disc_streams(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) {
    writers::StreamCensus census;
    feed(census, streams);
    benchmark::DoNotOptimize(census.classes().data());
  }
  state.SetItemsProcessed(state.iterations() * streams.count);
}
BENCHMARK(BM_StreamCensus)->Args({1000000, 1})->Args({100000, 10})->Unit(benchmark::kMillisecond);

}  // namespace
