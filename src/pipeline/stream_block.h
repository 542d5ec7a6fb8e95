// A block of streams as they flow from the injectors to the writers, one column per field.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pipeline {

inline constexpr std::size_t stream_block_capacity = 4096;

// Streams come injector after injector and, within an injector, point after point, the size
// classes of one point one after another in class order, so that every stream of a point
// shares its position. Each value is single precision, as every file writes it, formed in
// double precision and rounded once. A block holds streams of one injector only.
struct StreamBlock {
  std::size_t count = 0;           // streams held, at most stream_block_capacity
  std::uint32_t injector = 0;      // index into the run's injectors (InjectorInfo)
  float x[stream_block_capacity];  // position, m
  float y[stream_block_capacity];
  float z[stream_block_capacity];
  float u[stream_block_capacity];  // velocity, m/s
  float v[stream_block_capacity];
  float w[stream_block_capacity];
  float diameter[stream_block_capacity];     // m
  float temperature[stream_block_capacity];  // K
  float mass_flow[stream_block_capacity];    // kg/s
  // The position about the injector's in-plane origin: what a parameter file's origin file
  // holds. Injectors of a design leave it as their position.
  float origin_x[stream_block_capacity];
  float origin_y[stream_block_capacity];
  float origin_z[stream_block_capacity];
};

}  // namespace pipeline
