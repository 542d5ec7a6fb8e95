// The normal end of a run.
#pragma once

namespace textio {

// Closes every connected channel (the standard streams stay open) and ends the process with
// exit status 0; a close that fails is reported (28) and its code becomes the exit status.
[[noreturn]] void end_run();

}  // namespace textio
