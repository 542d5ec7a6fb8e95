// The end of a run: the one place that closes every channel and ends the process.
#include "textio/run/run_end.h"

#include <atomic>

#include "platform/platform.h"
#include "textio/channels/channel_output.h"
#include "textio/reports/fatal_report.h"
#include "textio/reports/message_catalogue.h"

namespace textio {
namespace {

constexpr std::uint32_t math_exit_status = 3;

std::atomic<bool> run_end_claimed{false};

// Closes every channel; a failing close is reported in its turn, and its code becomes the
// exit status.
[[noreturn]] void close_and_exit(std::uint32_t status) {
  const CloseFailure failure = close_all_channels();
  if (failure.channel != nullptr) {
    const ErrorNumber number = failure.records_refused ? ErrorNumber::write_error : ErrorNumber::close_error;
    end_with_channel_failure(number, *failure.channel, failure.native_error);
  }
  platform::exit_process(status);
}

}  // namespace

bool claim_run_end() { return !run_end_claimed.exchange(true); }

void end_run() { close_and_exit(0); }

void end_with_report(ErrorNumber number, ReportArguments arguments) {
  claim_run_end();
  write_report(condition_code(number), arguments);
  close_and_exit(condition_code(number));
}

void end_with_channel_failure(ErrorNumber number, const Channel& channel, int native_error) {
  claim_run_end();
  write_channel_report(number, as_int(channel.number), channel.file_name, native_error);
  close_and_exit(condition_code(number));
}

void end_with_math_report() {
  claim_run_end();
  write_math_report();
  close_and_exit(math_exit_status);
}

void end_with_fault_report(ErrorNumber number, ReportArguments arguments, std::uintptr_t faulting_instruction) {
  claim_run_end();
  write_report(condition_code(number), arguments, faulting_instruction);
  close_and_exit(condition_code(number));
}

}  // namespace textio
