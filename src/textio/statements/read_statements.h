// Read statements on a channel: one value each, or the end of the run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/channels/channel.h"

namespace textio {

// Each reads one value from the next records of `channel` by the free-form rules and returns
// only on success; a failure ends the run with its numbered report (end_of_file,
// syntax_error, conversion_error, read_error, record_too_long). Before a read from the
// console, whatever the files have gathered is handed over, so that nothing completed is held
// back while the run waits for the user.
void read_integer(Channel& channel, std::int32_t& item);
void read_real(Channel& channel, float& item);
void read_text(Channel& channel, char* item, std::size_t length);

}  // namespace textio
