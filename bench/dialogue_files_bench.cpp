// How fast the dialogue makes its two files: its table's points through Fluent's record writer
// into the two channels in turn, against the renderer alone over the same table
// (point_records_bench.cpp).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_grid.h"
#include "generator/injection_files.h"
#include "textio/channels/channel.h"
#include "textio/channels/channel_output.h"
#include "textio/channels/connect.h"

namespace {

// Both files go to the null device, which channels gather as they gather a disk file's records:
// the time is the records' and the channels', not a disk's. Where standard output or error is
// the null device, the channels write through that stream instead, a record at a time: run the
// benchmark with both elsewhere.
void BM_DialogueFiles(benchmark::State& state) {
  const bench::FilledGrid filled = bench::filled_grid(static_cast<std::int32_t>(state.range(0)));
  const int digits = static_cast<int>(state.range(1));
  for (auto _ : state) {
    for (const textio::ChannelNumber number :
         {textio::ChannelNumber::injection_file, textio::ChannelNumber::origin_file}) {
      const std::string name = "/dev/null";
      textio::Channel& channel = textio::channel(number);
      if (!textio::open_channel(channel, name.data(), name.size(), "unknown").ok() || !channel.positioned()) {
        state.SkipWithError("the null device cannot be connected as a device of its own");
        return;
      }
    }
    generator::write_injection_files(filled.parameters, filled.table, filled.table.count, filled.grid,
                                     textio::PointRecordShape{digits});
    if (textio::close_all_channels().channel != nullptr) state.SkipWithError("a close failed");
  }
  const auto records = static_cast<std::int64_t>(state.iterations() * filled.table.count * 2);
  state.SetItemsProcessed(records);
  state.SetBytesProcessed(records * static_cast<std::int64_t>(textio::PointRecordShape{digits}.length_with_end()));
}
BENCHMARK(BM_DialogueFiles)->Args({1000000, 5})->Args({10000000, 5})->Unit(benchmark::kMillisecond);

}  // namespace
