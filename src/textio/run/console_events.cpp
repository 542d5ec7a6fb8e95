// Console events (control-C, control-BREAK, window-CLOSE) and termination requests.
#include "textio/run/console_events.h"

#include <cstdint>
#include <string_view>

#include "textio/channels/handler_views.h"
#include "textio/reports/fatal_report.h"
#include "textio/run/handler_state.h"
#include "textio/run/run_end.h"

namespace textio {
namespace {

// What the platform's own tools report for a program cut off by control-C.
const std::uint32_t interrupted_run_status = platform::interrupted_run_status();

struct EventEnd {
  std::string_view name;
  std::uint32_t status;
};

EventEnd end_of(platform::ConsoleEvent event) {
  switch (event) {
    case platform::ConsoleEvent::interrupt:
      return {"control-C", handler_state::closing_pause_reached().load() ? 0u : interrupted_run_status};
    case platform::ConsoleEvent::break_key: return {"control-BREAK", 1};
    case platform::ConsoleEvent::close_window: return {"window-CLOSE", 2};
  }
  return {"control-C", interrupted_run_status};
}

}  // namespace

void on_console_event(platform::ConsoleEvent event) {
  const EventEnd end = end_of(event);
  if (!claim_run_end_for_event(end.status)) return;
  // The files first: a cut that fails on the way is the run's one report, in place of this one.
  finish_files_before_handler_report(platform::current_thread_token(), true);
  write_report(condition_code(ErrorNumber::console_event), {ReportArgument(end.name)});
  close_channels_signal_safe();
  platform::exit_process(end.status);
}

bool on_termination_request(std::uint32_t status) {
  const TerminationClaim claim = claim_run_end_for_termination(status);
  if (!claim.held) return false;
  if (!claim.after_report) {
    finish_files_before_handler_report(platform::current_thread_token(), true);
    return true;
  }
  // The main thread's severe report is the run's one report, and its status ends the run.
  (void)finish_files_signal_safe(platform::current_thread_token(), true);
  close_channels_signal_safe();
  platform::exit_process(claim.status);
}

void mark_closing_pause_reached() { handler_state::closing_pause_reached().store(true); }

}  // namespace textio
