// The end of a run: the one place that closes every channel and ends the process.
//
// Every way a run ends comes here: the normal end after the closing pause, a severe report on
// the main thread, the math report, a console event and a processor fault. The first to claim
// the end of the run ends it; a thread that finds it claimed by another leaves the run to it.
#pragma once

#include <cstdint>

#include "textio/channels/channel.h"
#include "textio/reports/error_number.h"
#include "textio/reports/report_text.h"

namespace textio {

// Claims the end of the run for an end with exit status `status`; false when a severe report,
// a console event or a fault holds it already. Signal-safe.
bool claim_run_end(std::uint32_t status);

// Hands what the channels have gathered to their files, closes every connected channel (the
// standard streams stay open) and ends the process with exit status 0. A refused write is
// reported (38) and a close that fails (28), and the report's code becomes the exit status.
// Not signal-safe.
[[noreturn]] void end_run();

// The severe report of `number`, its placeholders filled from `arguments`, then the end of the
// run with the report's code as exit status. Not signal-safe.
[[noreturn]] void end_with_report(ErrorNumber number, ReportArguments arguments = {});

// The severe report of a failure on `channel` ("..., unit U, file F", after the system line
// when the failing request left `native_error`), then the end of the run with its code. Not
// signal-safe.
[[noreturn]] void end_with_channel_failure(ErrorNumber number, const Channel& channel, int native_error);

// The math report of the square root of a negative number, then the end of the run with exit
// status 3. Not signal-safe.
[[noreturn]] void end_with_math_report();

// The severe report of a processor fault, its call-chain table starting at the frame of
// `faulting_instruction`; then every committed record is written to its file with positioned
// writes and the process ends with the report's code. Nothing is waited for, so that a fault
// on any thread, in the middle of anything, still ends this way. When the end of the run is
// held already, only the records are written, and the process ends with the status of the end
// under way. Signal-safe.
[[noreturn]] void end_after_fault(ErrorNumber number, ReportArguments arguments, std::uintptr_t faulting_instruction);

}  // namespace textio
