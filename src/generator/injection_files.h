// A parameter file's two injection files: its one injector's streams through Fluent's record
// writer, the pipeline of the dialogue and of a scripted run alike.
#pragma once

#include <cstdint>
#include <span>

#include "generator/disc_grid.h"
#include "generator/injection_parameters.h"
#include "generator/point_table.h"
#include "pipeline/injector_info.h"
#include "pipeline/stream_source.h"
#include "textio/format/point_record_shape.h"
#include "writers/fluent_writer.h"

namespace generator {

// The parameter file's one injector, the disc with `count` points: one size class, and the
// mass flow of a point times the points.
pipeline::InjectorInfo disc_injector(const InjectionParameters& parameters, std::int64_t count);

// The `count` streams of the disc from `disc` into each of `files`: the header record, then a
// point record per stream, with `significant_digits` in every field (see BasicFluentWriter),
// for any sinks (pipeline::ByteSink) or the dialogue's channels (textio::ChannelSink). Throws
// std::bad_alloc when the memory for rendering cannot be had, once the headers are written; a
// sink that refuses its bytes ends the run itself.
template <class Sink>
void write_disc_records(pipeline::StreamSource& disc, const InjectionParameters& parameters, std::int64_t count,
                        const DiscGrid& grid, std::span<const writers::BasicFluentFile<Sink>> files,
                        int significant_digits);

// The dialogue's files: the header record to the injection file (channel 12) and the origin
// file (channel 13), then for each of the first `count` points of `table` its record to channel
// 12 (placed coordinates) and to channel 13 (origin coordinates), in turn, each number field as
// `shape` says. A refused write, or no memory for rendering, ends the run with its report; what
// was written stays, the two files as record-by-record writing leaves them.
void write_injection_files(const InjectionParameters& parameters, const PointTable& table, std::int64_t count,
                           const DiscGrid& grid, textio::PointRecordShape shape);

}  // namespace generator
