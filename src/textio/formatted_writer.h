// Writing one formatted record to a channel.
#pragma once

#include <span>

#include "textio/record_format.h"

namespace textio {

struct Channel;

// Renders one record of `format` from `values` and hands it, with the record end, to
// `channel` at once. A refused write ends the run (47 read-only, 38 refused).
void write_formatted(Channel& channel, const RecordFormat& format, std::span<const float> values);

}  // namespace textio
