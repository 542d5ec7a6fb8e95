// Fluent's file injection: the header record, then one point record per stream, as the
// dialogue's files hold them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "pipeline/byte_sink.h"
#include "pipeline/stream_writer.h"

namespace writers {

// Which position of a stream the records hold: where it is (an injection file), or where it is
// about its injector's in-plane origin (a parameter file's origin file).
enum class FluentPosition { placed, about_origin };

// Writes "( x y z u v w diameter temperature mass-flow )" and then, for each stream, its point
// record with `significant_digits` (5 to 9) in every field, each with the record end CR LF:
// byte for byte the records of the dialogue's files. Each distinct value is rendered once; the
// six fields after the position are rendered again only where a stream's differ from the one
// before. `expected_streams` and `spacing` (the grid's, or 0 for none) tune the cache of
// rendered positions, never the bytes. The sink ends the run when it refuses its bytes; no
// memory for the cache throws std::bad_alloc.
class FluentWriter : public pipeline::StreamWriter {
 public:
  FluentWriter(pipeline::ByteSink& sink, FluentPosition position, int significant_digits, std::int64_t expected_streams,
               double spacing);
  ~FluentWriter() override;

  void begin(std::span<const pipeline::InjectorInfo> injectors) override;
  void write(const pipeline::StreamBlock& block) override;
  void finish() override;

  class Records;  // the records of one shape

 private:
  pipeline::ByteSink& sink_;
  std::unique_ptr<Records> records_;
};

}  // namespace writers
