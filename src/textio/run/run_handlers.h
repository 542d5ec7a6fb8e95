// The handlers that stand from the start of the run to its end.
#pragma once

namespace textio {

// Installs the console-event, termination and processor-fault handlers. Call first thing in
// main, before the banner. Not signal-safe.
void install_run_handlers();

}  // namespace textio
