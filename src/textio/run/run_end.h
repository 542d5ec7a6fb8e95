// The end of a run: the one place that closes every channel and ends the process.
#pragma once

#include <cstdint>

#include "textio/channels/channel.h"
#include "textio/reports/error_number.h"
#include "textio/reports/report_text.h"

namespace textio {

// Closes every connected channel (the standard streams stay open) and ends the process with
// exit status 0; a close that fails is reported (28) and its code becomes the exit status.
// Not signal-safe.
[[noreturn]] void end_run();

// The severe report of `number`, its placeholders filled from `arguments`, then the run end
// with the report's code as exit status. Not signal-safe.
[[noreturn]] void end_with_report(ErrorNumber number, ReportArguments arguments = {});

// The severe report of a failure on `channel` ("..., unit U, file F", after the system line
// when the failing request left `native_error`), then the run end with its code. Not
// signal-safe.
[[noreturn]] void end_with_channel_failure(ErrorNumber number, const Channel& channel, int native_error);

// The math report of the square root of a negative number, then the run end with exit status
// 3. Not signal-safe.
[[noreturn]] void end_with_math_report();

// The severe report of a processor fault, its call-chain table starting at the frame of
// `faulting_instruction`, then the run end with its code. For the processor-fault handler.
[[noreturn]] void end_with_fault_report(ErrorNumber number, ReportArguments arguments,
                                        std::uintptr_t faulting_instruction);

// Claims the end of the run for a report of its own; false when a severe report or a console
// event already holds it. A console event that finds it held is ignored: the report under way
// and its exit status stand. Signal-safe.
bool claim_run_end();

}  // namespace textio
