// The handlers that stand from the start of the run to its end.
#include "textio/run/run_handlers.h"

#include "platform/platform.h"
#include "textio/run/console_events.h"
#include "textio/run/processor_faults.h"

namespace textio {

void install_run_handlers() {
  platform::EventHandlers handlers;
  handlers.console_event = on_console_event;
  handlers.termination_request = on_termination_request;
  handlers.processor_fault = on_processor_fault;
  platform::install_event_handlers(handlers);
}

}  // namespace textio
