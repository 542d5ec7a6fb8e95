// Write statements on a channel: one record each, or the end of the run.
#pragma once

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "textio/channels/channel_output.h"
#include "textio/format/point_record_renderer.h"
#include "textio/format/record_format.h"

namespace textio {

// Writes `characters` followed by the record end to `channel` (see put_record for when it
// reaches the file). A refusal ends the run: write_to_read_only on a channel connected for
// reading alone, write_error when the platform refuses the write or the cut behind the first
// record (reported on the channel whose refusal writing the files record by record meets
// first, see FilePair).
void write_record(Channel& channel, std::string_view characters);

// Renders one record of `format` from `values` and writes it as write_record does.
void write_formatted(Channel& channel, const RecordFormat& format, std::span<const float> values);

// Ends the run with the report of `failure`, as a write statement that meets it does
// (write_to_read_only, write_error, out_of_memory); nothing when it is ok. For what the channels
// return: end_if_failed(complete_writes(channel)) waits until every record written to
// `channel` is on its file, and a refusal ends the run.
void end_if_failed(const ChannelFailure& failure);

// Writes point records with `SignificantDigits` digits in every field, whose last six fields
// are the same in every record, at memory speed: byte for byte what write_formatted with
// point_record_format of the same shape writes, through the same channel rules, and with the
// same failures.
template <int SignificantDigits>
class PointRecordWriter {
 public:
  using Renderer = PointRecordRenderer<SignificantDigits>;

  // See PointRecordRenderer for the three parameters. When the memory for the renderer cannot
  // be had, the run ends with ErrorNumber::out_of_memory.
  PointRecordWriter(std::span<const float, PointRecordShape::particle_fields> particle_values,
                    std::int64_t expected_records, double spacing);

  // Writes the record of (x, y, z) to `channel`.
  void write(Channel& channel, float x, float y, float z);

 private:
  void write_at_once(Channel& channel, float x, float y, float z);

  std::optional<Renderer> renderer_;
};

namespace detail {
[[noreturn]] void end_for_lack_of_memory();
}  // namespace detail

template <int SignificantDigits>
PointRecordWriter<SignificantDigits>::PointRecordWriter(
    std::span<const float, PointRecordShape::particle_fields> particle_values, std::int64_t expected_records,
    double spacing) {
  try {
    renderer_.emplace(particle_values, expected_records, spacing);
  } catch (const std::bad_alloc&) {
    detail::end_for_lack_of_memory();
  }
}

// The per-record path is inline: a run writes up to hundreds of millions of records.
template <int SignificantDigits>
inline void PointRecordWriter<SignificantDigits>::write(Channel& channel, float x, float y, float z) {
  ChannelFailure failure;
  char* room = gathered_room(channel, Renderer::record_size, failure);
  if (room == nullptr) {
    end_if_failed(failure);
    return write_at_once(channel, x, y, z);
  }
  renderer_->render(room, x, y, z);
  commit_record(channel, Renderer::record_size);
}

template <int SignificantDigits>
void PointRecordWriter<SignificantDigits>::write_at_once(Channel& channel, float x, float y, float z) {
  std::array<char, Renderer::record_size> record;
  renderer_->render(record.data(), x, y, z);
  write_record(channel, std::string_view(record.data(), Renderer::shape.length()));
}

}  // namespace textio
