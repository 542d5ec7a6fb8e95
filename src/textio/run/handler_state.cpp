// Every object a handler may touch, and nothing else: lock-free atomics and fixed arrays.
#include "textio/run/handler_state.h"

namespace textio::handler_state {
namespace {

// Static and constant-initialised: ready before main runs, never allocated.
std::atomic<std::uint32_t> claim{unclaimed};
std::atomic<bool> pause_reached{false};

}  // namespace

std::atomic<std::uint32_t>& run_end_claim() { return claim; }
std::atomic<bool>& closing_pause_reached() { return pause_reached; }

}  // namespace textio::handler_state
