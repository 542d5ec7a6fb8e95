// What the threads the program starts take from the event handlers on POSIX.
#pragma once

#include <signal.h>

namespace platform::detail {

// The console events and the requests to terminate: signals for the main thread alone.
sigset_t main_thread_signals();

// Gives the calling thread what the fault handler needs of it: an alternate stack, so that a
// stack overflow can be reported, and the limit its stack grows to, so that such a fault is
// told from an access violation. Returns the alternate stack to hand to
// leave_thread_for_events before the thread ends, or nullptr when none could be had. Not
// signal-safe.
void* prepare_thread_for_events();

// Takes the alternate stack from the calling thread and frees it. Not signal-safe.
void leave_thread_for_events(void* alternate_stack);

}  // namespace platform::detail
