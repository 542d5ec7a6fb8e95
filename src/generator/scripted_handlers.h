// The handlers of a scripted run: a console event, a termination request or a processor fault
// removes the run's temporaries, says so in one plain line and ends the run.
#pragma once

namespace generator {

// Puts the scripted run's handlers in place of the dialogue's, which stand from the start of
// main. From then on:
// - a console event (SIGINT, SIGQUIT, SIGHUP; on Windows control-C, control-BREAK, the
//   console's close) writes "injgen: interrupted by SIGINT; ..." and ends the run as that
//   event ends a program (status 128 + the signal's number; STATUS_CONTROL_C_EXIT on Windows);
// - a termination request writes "injgen: ended by SIGTERM; ..." and ends it as the request
//   does;
// - a processor fault writes "injgen: processor fault: Program Exception - access violation
//   (157); ..." and ends it with the fault's number as its status.
// Each line says how far the run had got: nothing written, no file replaced, or every file
// complete. Not signal-safe: call it on the main thread, before any output is opened.
void install_scripted_handlers();

}  // namespace generator
