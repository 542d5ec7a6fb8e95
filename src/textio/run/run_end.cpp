// The end of a run: the one place that closes every channel and ends the process.
#include "textio/run/run_end.h"

#include "platform/platform.h"
#include "textio/channels/channel_output.h"
#include "textio/channels/handler_views.h"
#include "textio/reports/fatal_report.h"
#include "textio/reports/message_catalogue.h"
#include "textio/run/handler_state.h"

namespace textio {
namespace {

constexpr std::uint32_t math_exit_status = 3;

// Takes the end of the run, or leaves it to the handler on another thread that holds it.
void take_run_end(std::uint32_t status) {
  if (!claim_run_end(status)) platform::wait_for_the_end();
}

// After a report: every channel's gathered records go to their files. A refusal now is not
// reported, a report was made already; it leaves the refused file, and the file written in
// turn with it, as record-by-record writing would have. Each refusal is returned once, so
// this ends.
void hand_over_after_report() {
  while (!flush_all_channels().ok()) {
  }
}

// Closes every channel and ends the process with `status`. A close that fails is reported in
// its turn (28), whose code then ends the process; the channels not closed yet are left to the
// end of the process.
[[noreturn]] void close_and_exit(std::uint32_t status) {
  if (const CloseFailure failure = close_all_channels(); failure.channel != nullptr) {
    write_channel_report(ErrorNumber::close_error, as_int(failure.channel->number), failure.channel->file_name, 0);
    platform::exit_process(condition_code(ErrorNumber::close_error));
  }
  platform::exit_process(status);
}

// The report of a failure on `channel`, then the end of the run with its code; the end of the
// run is held already.
[[noreturn]] void report_and_end(ErrorNumber number, const Channel& channel, int native_error) {
  write_channel_report(number, as_int(channel.number), channel.file_name, native_error);
  hand_over_after_report();
  close_and_exit(condition_code(number));
}

}  // namespace

bool claim_run_end(std::uint32_t status) {
  std::uint32_t expected = handler_state::unclaimed;
  return handler_state::run_end_claim().compare_exchange_strong(expected, status);
}

void end_run() {
  take_run_end(0);
  if (const ChannelFailure failure = flush_all_channels(); !failure.ok()) {
    report_and_end(ErrorNumber::write_error, *failure.channel, failure.status.native_error);
  }
  close_and_exit(0);
}

void end_with_report(ErrorNumber number, ReportArguments arguments) {
  take_run_end(condition_code(number));
  write_report(condition_code(number), arguments);
  hand_over_after_report();
  close_and_exit(condition_code(number));
}

void end_with_channel_failure(ErrorNumber number, const Channel& channel, int native_error) {
  take_run_end(condition_code(number));
  report_and_end(number, channel, native_error);
}

void end_with_math_report() {
  take_run_end(math_exit_status);
  write_math_report();
  hand_over_after_report();
  close_and_exit(math_exit_status);
}

void end_after_fault(ErrorNumber number, ReportArguments arguments, std::uintptr_t faulting_instruction) {
  const bool claimed = claim_run_end(condition_code(number));
  if (claimed) write_report(condition_code(number), arguments, faulting_instruction);
  hand_over_committed_records_signal_safe();
  platform::exit_process(claimed ? condition_code(number) : handler_state::run_end_claim().load());
}

}  // namespace textio
