// What the event handlers and the call-chain walk share on Win32.
#pragma once

namespace platform::detail {

// Notes the modules that every call chain passes through (this program, the system libraries
// that start its thread), so that naming them later needs no call into the loader. Not
// signal-safe: from install_event_handlers alone.
void prepare_call_chain_walk();

}  // namespace platform::detail
