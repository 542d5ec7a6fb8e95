// The console's events as the system delivers them on Windows, for the test build to send.
#pragma once

#include <windows.h>

namespace platform::detail {

// Handles console event `event` (CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT,
// CTRL_SHUTDOWN_EVENT...) as the system's own delivery does, on the calling thread, which must
// be a thread of its own, as the system's is. Returns what the handler returns to the system.
BOOL deliver_console_event(DWORD event);

}  // namespace platform::detail
