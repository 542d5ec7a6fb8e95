// Write statements on a channel: one record each, or the end of the run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "textio/channels/channel_output.h"
#include "textio/format/point_record_renderer.h"
#include "textio/format/record_format.h"

namespace textio {

// Writes `characters` followed by the record end to `channel` (see put_record for when it
// reaches the file). A refusal ends the run: 47 on a channel connected for reading alone, 38
// when the platform refuses the write or the cut behind the first record (reported on the
// channel whose refusal writing the files record by record meets first, see write_in_turn).
void write_record(Channel& channel, std::string_view characters);

// Renders one record of `format` from `values` and writes it as write_record does.
void write_formatted(Channel& channel, const RecordFormat& format, std::span<const float> values);

// Waits until every record written to `channel` is on its file; a refusal ends the run (38).
void complete_writes(Channel& channel);
// The same for every connected channel.
void complete_all_writes();

// Writes point records whose last six fields are the same in every record, at memory speed:
// byte for byte what write_formatted with the point-record format writes, through the same
// channel rules, and with the same failures.
class PointRecordWriter {
 public:
  // See PointRecordRenderer for the three parameters. When the memory for the renderer cannot
  // be had, the run ends with 41.
  PointRecordWriter(std::span<const float, 6> particle_values, std::int64_t expected_records, double spacing);

  // Writes the record of (x, y, z) to `channel`.
  void write(Channel& channel, float x, float y, float z);

 private:
  void write_at_once(Channel& channel, float x, float y, float z);

  std::optional<PointRecordRenderer> renderer_;
};

namespace detail {
[[noreturn]] void end_with_write_failure(const ChannelFailure& failure);
}  // namespace detail

// The per-record path is inline: a run writes up to hundreds of millions of records.
inline void PointRecordWriter::write(Channel& channel, float x, float y, float z) {
  ChannelFailure failure;
  char* room = gathered_room(channel, point_record_with_end, failure);
  if (room == nullptr) {
    if (!failure.ok()) detail::end_with_write_failure(failure);
    return write_at_once(channel, x, y, z);
  }
  renderer_->render(room, x, y, z);
  commit_record(channel, point_record_with_end);
}

}  // namespace textio
