// What the tests of designs share: a design read and laid out, and every stream it gives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/design_reader.h"
#include "injectors/design_streams.h"

namespace test_support {

// Every stream of a source, field by field, in the order the blocks give them.
struct AllStreams {
  std::vector<float> x, y, z, u, v, w, diameter, temperature, mass_flow;
  std::vector<std::uint32_t> injector;
  std::vector<std::size_t> block_sizes;
};

inline AllStreams all_streams(injectors::DesignStreams& source) {
  AllStreams all;
  auto block = std::make_unique<pipeline::StreamBlock>();
  while (source.next(*block)) {
    all.block_sizes.push_back(block->count);
    for (std::size_t i = 0; i < block->count; ++i) {
      all.x.push_back(block->x[i]), all.y.push_back(block->y[i]), all.z.push_back(block->z[i]);
      all.u.push_back(block->u[i]), all.v.push_back(block->v[i]), all.w.push_back(block->w[i]);
      all.diameter.push_back(block->diameter[i]);
      all.temperature.push_back(block->temperature[i]);
      all.mass_flow.push_back(block->mass_flow[i]);
      all.injector.push_back(block->injector);
    }
  }
  return all;
}

// The streams of a sound design; a message of the reader or the layout fails the test.
inline std::unique_ptr<injectors::DesignStreams> streams_of(const std::string& text,
                                                            const std::vector<std::string>& overrides = {}) {
  design::DesignReading reading = design::read_design(text, "test.toml", overrides);
  for (const std::string& message : reading.messages) ADD_FAILURE() << message;
  if (!reading.design) return nullptr;
  injectors::DesignPlan plan = injectors::plan_design(*reading.design);
  for (const std::string& message : plan.messages) ADD_FAILURE() << message;
  return std::move(plan.streams);
}

}  // namespace test_support
