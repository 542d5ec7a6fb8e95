// Fatal reports on the standard error stream, and the end of the run that follows them.
#pragma once

#include <string_view>

#include "textio/message_catalogue.h"

namespace textio {

struct Channel;

// Reports a failure on `channel` ("kavrel: severe (N): <text>, unit U, file F"), preceded by
// the system line when the failing request left `native_error`, closes every channel and ends
// the process with the condition code as exit status.
[[noreturn]] void report_channel_failure(int number, const Channel& channel, int native_error);

// Reports a severe condition whose text takes no argument (41, 179) and ends the run.
[[noreturn]] void report_severe(int number);

// Error 41: a memory request failed.
[[noreturn]] void report_out_of_memory();

// The square root of a negative number: the math report, then the end of the run with status 3.
[[noreturn]] void report_math_domain_error();

// Writes `text` to the standard error stream in text mode: every line feed becomes a carriage
// return and a line feed. A failed write is lost.
void write_error_stream(std::string_view text);

}  // namespace textio
