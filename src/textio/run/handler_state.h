// Every object a handler may touch, and nothing else: lock-free atomics and fixed arrays.
//
// The handlers (console events, termination requests, processor faults) interrupt the run
// anywhere, on the thread that was running or, on Windows, on the console's own thread. They
// allocate nothing, take no lock and wait for nothing, and they touch only what is listed here:
//
// - the channels' views (channels/handler_views.h): per channel its handle, whether it is
//   connected, a standard stream or in the middle of a transfer, and the parts of committed
//   records with their offsets, which a handler writes with positioned writes;
// - the flag that a handler sets before it reads the parts (handler_writing_parts);
// - the claim on the end of the run and the mark of the closing pause, below;
// - the report buffer and the flag that takes it (reports/fatal_report.cpp), through
//   write_report, which is signal-safe;
// - the platform's own: the installed handlers, the alternate stacks, the stack limits and the
//   call-chain walk's frames (src/platform/*/events.cpp, call_chain.cpp).
#pragma once

#include <atomic>
#include <cstdint>

#include "textio/channels/handler_views.h"

namespace textio::handler_state {

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free,
              "a handler may touch lock-free atomics only");

// The claim on the end of the run: the first severe report, console event or fault to take it
// ends the run; whatever finds it taken leaves the run to it. Holds the exit status the run
// ends with once it is claimed, and `unclaimed` before. Signal-safe.
inline constexpr std::uint32_t unclaimed = 0xFFFFFFFFu;
std::atomic<std::uint32_t>& run_end_claim();

// The driver has done its work and is about to run the closing pause. Signal-safe.
std::atomic<bool>& closing_pause_reached();

// The channels as a handler sees them. Signal-safe.
inline ChannelHandlerView (&channels())[channel_count] { return channel_views(); }

}  // namespace textio::handler_state
