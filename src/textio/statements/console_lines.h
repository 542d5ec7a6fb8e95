// Lines beside the dialogue's records: on console output, and on the error stream.
#pragma once

#include <string_view>

namespace textio {

// Writes `text` and the platform's own line end to console output, at once. A refusal ends the
// run as a refused console record does: ErrorNumber::write_error on the console output channel.
void write_console_line(std::string_view text);

// Writes `text` and the platform's own line end to the standard error stream, as it stands. A
// refusal is ignored: such a line tells about a run, it never changes how the run ends.
void write_error_line(std::string_view text);

}  // namespace textio
