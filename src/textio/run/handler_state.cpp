// Every object a handler may touch, and nothing else: lock-free atomics and fixed arrays, all in
// one place.
#include "textio/run/handler_state.h"

namespace textio::handler_state {
namespace {

// Static and constant-initialised: ready before main runs, never allocated.
State the_state;

// Before main, so that the channels and reports have their state whatever runs first.
[[maybe_unused]] const bool bound_before_main = (bind(), true);

}  // namespace

State& state() { return the_state; }

void bind() {
  bind_handler_views(the_state.files);
  use_report_buffer(the_state.report);
}

}  // namespace textio::handler_state
