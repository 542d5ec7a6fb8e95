// Read statements on a channel: one value each, or the end of the run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textio {

struct Channel;

// Each reads one value from the next records of `channel` by the free-form rules and returns
// only on success; a failure ends the run with its numbered report (24, 59, 64, 39, 22, 41).
void read_integer(Channel& channel, std::int32_t& item);
void read_real(Channel& channel, float& item);
void read_text(Channel& channel, char* item, std::size_t length);

}  // namespace textio
