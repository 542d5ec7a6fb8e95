// Every object a handler may touch, and nothing else: lock-free atomics and fixed arrays, all in
// one place.
//
// The handlers (console events, termination requests, processor faults) interrupt the run
// anywhere, on the thread that was running or, on Windows, on the console's own thread. They
// allocate nothing, take no lock and wait for nothing but, for a few seconds at most, the one
// write another thread is making. They touch only the State below:
//
// - the channels' views (channels/handler_views.h): per channel its handle, name and kind, the
//   parts of committed records with their offsets, the record sizes, where its whole records
//   end, and its refusal and how it is settled (channels/file_settling.h), and whether it is
//   connected; the two files written in turn (FilePair); and who is writing a file at the
//   moment (FileWorkers);
// - the claim on the end of the run and the mark of the closing pause;
// - the report buffer and the flag that takes it (reports/fatal_report.h);
// - the main thread's alternate stack, on which the platform runs its fault handler.
// The lower layers are handed these objects (bind, below); they own none of them.
//
// Beyond these, only what the platform keeps for itself behind platform.h's signal-safe
// functions: the installed handler table, the threads' own alternate stacks and stack limits,
// and the call-chain walk's frames and modules (src/platform/*/events.cpp, call_chain.cpp).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/platform.h"
#include "textio/channels/handler_views.h"
#include "textio/reports/fatal_report.h"

namespace textio::handler_state {

// The claim on the end of the run (run/run_end.cpp): who ends it, how, and with which exit
// status, in one word so that it changes in one step. `unclaimed` before anyone has claimed it.
inline constexpr std::uint64_t unclaimed = ~std::uint64_t{0};

struct State {
  HandlerViews files;
  std::atomic<std::uint64_t> run_end{unclaimed};
  std::atomic<bool> closing_pause_reached{false};
  ReportBuffer report;
  alignas(16) char main_alternate_stack[platform::alternate_stack_size] = {};
};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "a handler may touch lock-free atomics only");

// The one State of the process, constant-initialised: ready before main runs. Signal-safe.
State& state();

// The channels as a handler sees them. Signal-safe.
inline HandlerViews& files() { return state().files; }
// The claim on the end of the run. Signal-safe.
inline std::atomic<std::uint64_t>& run_end_claim() { return state().run_end; }
// The driver has done its work and is about to run the closing pause. Signal-safe.
inline std::atomic<bool>& closing_pause_reached() { return state().closing_pause_reached; }

// Hands the channels' views and the report buffer to the layers that use them, and makes the
// calling thread the main thread. Runs before main, and again when the handlers are installed.
// Not signal-safe.
void bind();

}  // namespace textio::handler_state
