// Feeds hand-made streams to writers, and keeps what they write in memory.
#include "streams.h"

#include <algorithm>
#include <memory>

#include "pipeline/stream_block.h"

namespace test_support {

pipeline::InjectorInfo water(const char* name, double total_mass_flow, std::int32_t classes) {
  pipeline::InjectorInfo injector;
  injector.name = name;
  injector.classes = classes;
  injector.total_mass_flow = total_mass_flow;
  injector.density = 1000.0;
  injector.specific_heat = 4200.0;
  // Pure liquid water: the liquid share and the share of H2O within it are both 1.
  pipeline::Composition composition;
  composition.liquid = 1;
  composition.liquid_species = {{"H2O", 1.0}};
  injector.composition = composition;
  return injector;
}

// Calls begin once, then write for each block, then finish once, even when there are no streams. A
// block never mixes injectors: 5 streams of one injector at a block size of 2 go out as 2, 2 and
// 1.
void feed(pipeline::StreamWriter& writer, std::span<const pipeline::InjectorInfo> injectors,
          const std::vector<InjectorStreams>& streams, std::size_t block_size) {
  // A size of 0 would keep the loop below from advancing, and one above the capacity would overrun
  // the block.
  block_size = std::clamp<std::size_t>(block_size, 1, pipeline::stream_block_capacity);
  writer.begin(injectors);
  // One block is reused for every write, so entries at or past its count may hold values of an
  // earlier block.
  const auto block = std::make_unique<pipeline::StreamBlock>();
  for (std::size_t injector = 0; injector < streams.size(); ++injector) {
    const InjectorStreams& list = streams[injector];
    for (std::size_t first = 0; first < list.size(); first += block_size) {
      block->injector = static_cast<std::uint32_t>(injector);
      block->count = std::min(block_size, list.size() - first);
      for (std::size_t i = 0; i < block->count; ++i) {
        const Stream& s = list[first + i];
        // The origin is set equal to the position, so these streams have no offset between the
        // two.
        block->x[i] = block->origin_x[i] = s.x;
        block->y[i] = block->origin_y[i] = s.y;
        block->z[i] = block->origin_z[i] = s.z;
        block->u[i] = s.u;
        block->v[i] = s.v;
        block->w[i] = s.w;
        block->diameter[i] = s.diameter;
        block->temperature[i] = s.temperature;
        block->mass_flow[i] = s.mass_flow;
      }
      writer.write(*block);
    }
  }
  writer.finish();
}

char* StringSink::room(std::size_t size) {
  // A fresh buffer each time, so that a writer that keeps a pointer past its commit is caught
  // by the sanitizers.
  room_ = std::make_unique<char[]>(size);
  return room_.get();
}

// Takes the first `size` bytes of the buffer from the latest room call, so room must come first
// and `size` must not exceed what was asked for there.
void StringSink::commit(std::size_t size) { bytes_.append(room_.get(), size); }

}  // namespace test_support
