// The handlers of a scripted run: temporaries removed, one plain line, the run's end.
#include "generator/scripted_handlers.h"

#include <cstdint>
#include <string_view>

#include "outputs/run_state.h"
#include "platform/platform.h"
#include "textio/reports/message_catalogue.h"
#include "textio/run/processor_faults.h"

namespace generator {
namespace {

// What the run had done when it was cut off. Signal-safe.
std::string_view how_far() {
  switch (outputs::stage()) {
    case outputs::Stage::preparing: return "; nothing was written";
    case outputs::Stage::writing: return "; no file was replaced";
    case outputs::Stage::complete: return "; every file was complete";
  }
  return "";
}

// The decimal digits of `number`, in `digits`. Signal-safe.
std::string_view decimal(std::uint32_t number, char (&digits)[12]) {
  std::size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0 && at > 0);
  return std::string_view(digits + at, sizeof digits - at);
}

void on_console_event(platform::ConsoleEvent event) {
  // Another ending (a failure, another event) holds the run: it ends it.
  if (!outputs::claim_end()) return;
  outputs::remove_temporaries();
  outputs::write_line_signal_safe({"injgen: interrupted by ", platform::console_event_name(event), how_far()});
  platform::end_by_console_event(event);
}

// Ended as the request ends a program (platform::EventHandlers): `status` is the platform's.
bool on_termination_request(std::uint32_t) {
  if (!outputs::claim_end()) return false;
  outputs::remove_temporaries();
  outputs::write_line_signal_safe({"injgen: ended by ", platform::termination_request_name(), how_far()});
  return true;
}

void on_processor_fault(const platform::ProcessorFault& fault) {
  // Whoever else ends the run, the fault ends it now: the thread that faulted cannot go on.
  (void)outputs::claim_end();
  outputs::remove_temporaries();
  const textio::ErrorNumber number = textio::fault_error_number(fault.kind);
  std::string_view text = textio::message_text(textio::condition_code(number));
  // The text alone: without its line end, and without the code's placeholders.
  text = text.substr(0, text.find_first_of("\r%"));
  while (!text.empty() && (text.back() == ' ' || text.back() == '=')) text.remove_suffix(1);
  char digits[12];
  outputs::write_line_signal_safe({"injgen: processor fault: ", text, " (",
                                   decimal(static_cast<std::uint32_t>(textio::as_int(number)), digits), ")",
                                   how_far()});
  platform::exit_process(static_cast<std::uint32_t>(textio::as_int(number)));
}

}  // namespace

void install_scripted_handlers() {
  platform::EventHandlers handlers;
  handlers.console_event = on_console_event;
  handlers.termination_request = on_termination_request;
  handlers.processor_fault = on_processor_fault;
  platform::replace_event_handlers(handlers);
}

}  // namespace generator
