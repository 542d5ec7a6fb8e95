// The handlers that stand from the start of the run to its end.
#include "textio/run/run_handlers.h"

#include "platform/platform.h"
#include "textio/run/console_events.h"
#include "textio/run/handler_state.h"
#include "textio/run/processor_faults.h"

namespace textio {

void install_run_handlers() {
  handler_state::bind();
  platform::EventHandlers handlers;
  handlers.console_event = on_console_event;
  handlers.termination_request = on_termination_request;
  handlers.processor_fault = on_processor_fault;
  handlers.main_alternate_stack = handler_state::state().main_alternate_stack;
  platform::install_event_handlers(handlers);
}

}  // namespace textio
