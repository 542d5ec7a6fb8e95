// Hand-made streams for the writers' tests: blocks filled from a list, and a sink into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pipeline/byte_sink.h"
#include "pipeline/injector_info.h"
#include "pipeline/stream_writer.h"

namespace test_support {

struct Stream {
  float x, y, z, u, v, w, diameter, temperature, mass_flow;
};

// The streams of one injector, in stream order (a point's classes one after another).
using InjectorStreams = std::vector<Stream>;

// An injector of water (density 1000, cp 4200, liquid H2O alone), as the OpenFOAM tables'
// tests need one, with `classes` size classes.
pipeline::InjectorInfo water(const char* name, double total_mass_flow, std::int32_t classes = 1);

// Feeds `writer` the streams as a run would: begin, blocks of at most `block_size` streams of
// one injector each, injector after injector, finish.
void feed(pipeline::StreamWriter& writer, std::span<const pipeline::InjectorInfo> injectors,
          const std::vector<InjectorStreams>& streams, std::size_t block_size = 4096);

// A sink that keeps every byte, handing out its room in pieces of changing place, as a real
// sink may.
class StringSink final : public pipeline::ByteSink {
 public:
  char* room(std::size_t size) override;
  void commit(std::size_t size) override;
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::unique_ptr<char[]> room_;
};

}  // namespace test_support
