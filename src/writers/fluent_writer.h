// Fluent's file injection: the header record, then one point record per stream, as the
// dialogue's files hold them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pipeline/byte_sink.h"
#include "pipeline/stream_writer.h"

namespace writers {

// Which position of a stream the records hold: where it is (an injection file), or where it is
// about its injector's in-plane origin (a parameter file's origin file).
enum class FluentPosition { placed, about_origin };

// One file of records: where its bytes go, and which position of each stream it holds.
template <class Sink>
struct BasicFluentFile {
  Sink* sink = nullptr;
  FluentPosition position = FluentPosition::placed;
};

// Writes "( x y z u v w diameter temperature mass-flow )" and then, for each stream, its point
// record with `significant_digits` (5 to 9) in every field, each with the record end CR LF:
// byte for byte the records of the dialogue's files. Each distinct value is rendered once; the
// six fields after the position are rendered again only where a stream's differ from the one
// before. `expected_streams` and `spacing` (the grid's, or 0 for none) tune the cache of
// rendered positions, never the bytes. The sinks end the run when they refuse their bytes.
//
// Several files get the same streams. Where their sinks take one record per commit (the
// dialogue's channels), the files are written in turn, record by record: both headers, then
// record j of each file before record j + 1 of any, so that whatever ends the run leaves them
// as the dialogue's record-by-record writing does. Otherwise each file takes a block's records
// at once.
//
// `Sink` is pipeline::ByteSink (FluentWriter) for every run's sinks alike; a final sink class
// makes the writer call its sinks directly, for the dialogue's record-by-record loop
// (fluent_records.h has what instantiates it).
template <class Sink>
class BasicFluentWriter : public pipeline::StreamWriter {
 public:
  using File = BasicFluentFile<Sink>;

  BasicFluentWriter(std::span<const File> files, int significant_digits, std::int64_t expected_streams, double spacing);
  BasicFluentWriter(Sink& sink, FluentPosition position, int significant_digits, std::int64_t expected_streams,
                    double spacing);
  ~BasicFluentWriter() override;

  // Writes the headers, then has the memory for rendering: no memory for it throws
  // std::bad_alloc, with the headers written.
  void begin(std::span<const pipeline::InjectorInfo> injectors) override;
  void write(const pipeline::StreamBlock& block) override;
  void finish() override;

  class Records;  // the records of one shape

 private:
  std::vector<File> files_;
  int significant_digits_;
  std::int64_t expected_streams_;
  double spacing_;
  std::unique_ptr<Records> records_;
};

using FluentFile = BasicFluentFile<pipeline::ByteSink>;
using FluentWriter = BasicFluentWriter<pipeline::ByteSink>;

extern template class BasicFluentWriter<pipeline::ByteSink>;

}  // namespace writers
