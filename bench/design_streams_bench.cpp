// How fast a design's injectors give their streams, in ns per stream: to be set beside the
// time its records take to write (BM_PointRecordWriter5, about 21 ns a record).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "design/design_reader.h"
#include "injectors/design_streams.h"
#include "recycling_sink.h"
#include "writers/fluent_writer.h"

namespace {

// A disc of 10 mm about (0.5, 0.5) in the xy plane with the given keys for its points,
// velocity and sizes.
std::string disc_design(const std::string& keys) {
  return "[output]\nfluent = \"a.inj\"\n[[injector]]\ncentre = [0.5, 0.5, 0]\nnormal = [0, 0, 1]\n"
         "diameter = 0.01\nmass_flow = 1\ntemperature = 300\n" +
         keys;
}

// 10^7 points on a tilted plane, hexagonal: a design of its own, whose plane is no disc's.
const std::string tilted_hexagonal_design =
    "[output]\nfluent = \"a.inj\"\n[[injector]]\ncentre = [0.5, 0.5, 0]\nnormal = [1, 2, 3]\ndiameter = 0.01\n"
    "points = 10000000\npacking = \"hexagonal\"\nmass_flow = 1\ntemperature = 300\nvelocity = [1, 0, 0]\n"
    "sizes = 1e-5\n";

const std::string designs[] = {
    // 10^7 points x 1: the parameter file's disc.
    disc_design("points = 10000000\nvelocity = [1, 0, 0]\nsizes = 1e-5\n"),
    // 10^6 points x 10 classes.
    disc_design("points = 1000000\nvelocity = [1, 0, 0]\nsizes = { distribution = \"rosin-rammler\", min = \"5 um\", "
                "max = \"80 um\", mean = \"30 um\", spread = 3.5 }\n"),
    // 10^7 points, laminar with a cone and a swirl: a velocity of its own at every point, and a
    // first pass over the points for the sum of their weights.
    disc_design("points = 10000000\nvelocity = { speed = 20, profile = \"laminar\", cone = \"15 deg\", swirl = \"5 "
                "deg\" }\nsizes = 1e-5\n"),
    // 10^7 points of the sunflower, with a power profile.
    disc_design("points = 10000000\npacking = \"sunflower\"\nvelocity = { speed = 20, profile = \"power\" }\n"
                "sizes = 1e-5\n"),
    tilted_hexagonal_design,
};

// The design is read and laid out once per run (the plan holds the first pass); each
// iteration gives every stream from the start.
void BM_DesignStreams(benchmark::State& state) {
  const design::DesignReading reading = design::read_design(designs[state.range(0)], "bench.toml");
  if (!reading.design) {
    state.SkipWithError(reading.messages.front().c_str());
    return;
  }
  injectors::DesignPlan plan = injectors::plan_design(*reading.design);
  auto block = std::make_unique<pipeline::StreamBlock>();
  std::int64_t streams = 0;
  for (auto _ : state) {
    plan.streams->restart();
    while (plan.streams->next(*block)) streams += static_cast<std::int64_t>(block->count);
    benchmark::DoNotOptimize(block->mass_flow[0]);
  }
  state.SetItemsProcessed(streams);
  state.counters["per_stream"] =
      benchmark::Counter(static_cast<double>(streams), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DesignStreams)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The same streams rendered as Fluent's records (five digits) into memory: what the streams
// cost beside what writing them costs.
void BM_DesignToFluent(benchmark::State& state) {
  const design::DesignReading reading = design::read_design(designs[state.range(0)], "bench.toml");
  injectors::DesignPlan plan = injectors::plan_design(*reading.design);
  auto block = std::make_unique<pipeline::StreamBlock>();
  std::int64_t streams = 0;
  for (auto _ : state) {
    bench::RecyclingSink sink;
    writers::FluentWriter writer(sink, writers::FluentPosition::placed, 5, plan.streams->summaries()[0].streams,
                                 plan.streams->summaries()[0].spacing);
    plan.streams->restart();
    writer.begin(plan.streams->injectors());
    while (plan.streams->next(*block)) {
      writer.write(*block);
      streams += static_cast<std::int64_t>(block->count);
    }
    writer.finish();
    benchmark::DoNotOptimize(sink.bytes()[0]);
  }
  state.counters["per_stream"] =
      benchmark::Counter(static_cast<double>(streams), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DesignToFluent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading and laying out a design of 10^7 points: the plan, with its first pass where the
// points' weights differ.
void BM_DesignPlan(benchmark::State& state) {
  const design::DesignReading reading = design::read_design(designs[state.range(0)], "bench.toml");
  for (auto _ : state) benchmark::DoNotOptimize(injectors::plan_design(*reading.design).streams.get());
}
BENCHMARK(BM_DesignPlan)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
