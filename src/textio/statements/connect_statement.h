// Connecting a file channel by name, or the end of the run.
#pragma once

#include <cstddef>
#include <string_view>

#include "textio/channels/channel.h"

namespace textio {

// Connects `channel` to the file named by the `name_length` characters of `name` (blank- or
// zero-padded) with `status` "old" or "unknown", by the rules of open_channel. Returns only on
// success; a refusal ends the run with file_not_found, permission_denied, no_such_device,
// bad_file_name or open_failure (the last with the platform's description of the refusal,
// unless the process has no handle left).
void connect_channel(Channel& channel, const char* name, std::size_t name_length, std::string_view status);

}  // namespace textio
