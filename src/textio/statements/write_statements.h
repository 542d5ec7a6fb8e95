// Write statements on a channel: one record each, or the end of the run.
#pragma once

#include <span>
#include <string_view>

#include "textio/channels/channel_output.h"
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

}  // namespace textio
