// A parameter file's two injection files: its one injector's streams through Fluent's record
// writer.
#include "generator/injection_files.h"

#include <new>

#include "generator/disc_streams.h"
#include "pipeline/stream_flow.h"
#include "textio/channels/channel.h"
#include "textio/channels/interleaved_files.h"
#include "textio/reports/error_number.h"
#include "textio/run/run_end.h"
#include "textio/statements/channel_sink.h"
#include "textio/statements/write_statements.h"
#include "writers/fluent_records.h"

namespace generator {

pipeline::InjectorInfo disc_injector(const InjectionParameters& parameters, std::int64_t count) {
  pipeline::InjectorInfo disc;
  disc.name = "disc";
  disc.total_mass_flow = static_cast<double>(count) * static_cast<double>(parameters.mass_flow);
  return disc;
}

template <class Sink>
void write_disc_records(pipeline::StreamSource& disc, const InjectionParameters& parameters, std::int64_t count,
                        const DiscGrid& grid, std::span<const writers::BasicFluentFile<Sink>> files,
                        int significant_digits) {
  const pipeline::InjectorInfo injectors[] = {disc_injector(parameters, count)};
  writers::BasicFluentWriter<Sink> records(files, significant_digits, count, grid.step);
  pipeline::StreamWriter* const writers[] = {&records};
  pipeline::write_streams(disc, injectors, writers);
}

template void write_disc_records<pipeline::ByteSink>(pipeline::StreamSource&, const InjectionParameters&, std::int64_t,
                                                     const DiscGrid&, std::span<const writers::FluentFile>, int);

void write_injection_files(const InjectionParameters& parameters, const PointTable& table, std::int64_t count,
                           const DiscGrid& grid, textio::PointRecordShape shape) {
  textio::Channel& injection = textio::channel(textio::ChannelNumber::injection_file);
  textio::Channel& origin = textio::channel(textio::ChannelNumber::origin_file);
  // Written in turn, record by record: whatever ends their writing leaves them as such writing
  // would have (textio::FilePair).
  textio::pair_files(injection, origin);
  textio::ChannelSink injection_sink(injection);
  textio::ChannelSink origin_sink(origin);
  // The sinks' own type: the writer calls them directly, record by record, at the renderer's pace.
  const writers::BasicFluentFile<textio::ChannelSink> files[] = {{&injection_sink, writers::FluentPosition::placed},
                                                                 {&origin_sink, writers::FluentPosition::about_origin}};
  PointTableStreams points(parameters, table, count);
  try {
    write_disc_records<textio::ChannelSink>(points, parameters, count, grid, files, shape.significant_digits);
  } catch (const std::bad_alloc&) {
    textio::end_with_report(textio::ErrorNumber::out_of_memory);
  }
  // The files' writes may still be under way: a refused one is reported here, before the run
  // goes on.
  textio::end_if_failed(textio::complete_writes(injection));
  textio::end_if_failed(textio::complete_writes(origin));
}

}  // namespace generator
