// Console events (control-C, control-BREAK, window-CLOSE) and termination requests.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace textio {

// Every file is finished (run_end.h), then the console-event report "kavrel: error (200):
// program aborting due to <event> event" is written, without a call-chain table, every channel
// is closed except one in the middle of a transfer, and the process ends; a cut that fails while
// the files are finished is the run's one report instead (finish_files_before_handler_report),
// with the exit status of that report. The event's exit status: 1 for
// control-BREAK, 2 for window-CLOSE; 0 for control-C once the closing pause is reached, where
// the work is complete, and before it the status the platform gives a program cut off by
// control-C (130 on POSIX, 3221225786 on Windows), so that an interrupted run never passes for
// a finished one. Ignored while another ending holds the run. Runs with the main thread
// interrupted (POSIX) or suspended (Windows). Signal-safe.
void on_console_event(platform::ConsoleEvent event);

// A request to terminate, which the platform ends the process for with `status`: no report,
// but every file is finished, as for a console event, before the platform ends the process;
// true then. A cut that fails on the way is reported, and the process ends with that report's
// exit status instead; so it does, without a second report, when the request interrupted the
// main thread's ending after its severe report. False, with nothing done, when a handler on
// another thread ends the run already. Signal-safe.
bool on_termination_request(std::uint32_t status);

// The driver has done its work and is about to run the closing pause. Signal-safe.
void mark_closing_pause_reached();

}  // namespace textio
