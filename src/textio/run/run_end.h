// The end of a run: the one place that closes every channel and ends the process.
//
// Every way a run ends comes here: the normal end after the closing pause, a severe report on
// the main thread, the math report, a console event, a termination request and a processor
// fault. The first to claim the end of the run ends it; a thread that finds it claimed by a
// handler on another thread leaves the run to that handler. A processor fault is never left to
// the normal end: it takes the end over and is reported, and where the main thread's ending
// holds the claim, the fault finishes that ending with its status, without a second report.
#pragma once

#include <cstdint>

#include "textio/channels/channel.h"
#include "textio/reports/error_number.h"
#include "textio/reports/report_text.h"

namespace textio {

// Hands what the channels have gathered to their files, closes every connected channel (the
// standard streams stay open) and ends the process with exit status 0. A refused write is
// reported (write_error) and a close that fails (close_error), and the report's code becomes
// the exit status.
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

// For a console event with exit status `status`: claims the end of the run; false when it is
// held already (a severe report, another event or a fault ends the run), when the event is to
// be ignored. Signal-safe.
bool claim_run_end_for_event(std::uint32_t status);

// What a termination request found when it claimed the end of the run.
struct TerminationClaim {
  bool held = false;          // false: a handler on another thread holds the end of the run
  bool after_report = false;  // it interrupted the main thread's ending after its severe report
  std::uint32_t status = 0;   // the status the run ends with: that report's, or the request's
};

// For a termination request that the platform ends the process for with `status`: claims the
// end of the run, or takes it over from the main thread's own ending, which the request
// interrupted (keeping the status of a severe report already made). Signal-safe.
TerminationClaim claim_run_end_for_termination(std::uint32_t status);

// For the handler that holds the end of the run, on the thread of token `self`: takes the
// files over from the main thread and the writers and finishes them (handler_views.h), with
// the main thread stopped or not, and reports a cut that failed on the way (write_error), after
// whatever the handler reported. Signal-safe.
void finish_files_for_handler(std::uintptr_t self, bool main_thread_stopped);

// finish_files_for_handler for a handler that has not reported yet (a console event, a
// termination request): a cut that failed on the way, which leaves the file it names longer
// than it should be, is then the run's one report (write_error), and the process ends with that
// report's code after closing the channels as the event's handler does. Returns once every file
// is finished as it should be, for the handler to make its own report and end. Signal-safe.
void finish_files_before_handler_report(std::uintptr_t self, bool main_thread_stopped);

// The severe report of a processor fault, its call-chain table starting at the frame of
// `faulting_instruction`; then the files are finished (finish_files_for_handler) and the
// process ends with the report's code. Nothing is waited for but, for a few seconds at most,
// another thread's write, so that a fault on any thread, in the middle of anything, still ends
// this way. When a handler on another thread holds the end of the run, this thread leaves the
// run to it; when the main thread's ending or a handler that this fault interrupted holds it,
// only the files are finished, and the process ends with the status of that ending, unless the
// fault cut off the main thread's report before it was out: the fault's report takes its place.
// Signal-safe.
[[noreturn]] void end_after_fault(ErrorNumber number, ReportArguments arguments, std::uintptr_t faulting_instruction);

}  // namespace textio
