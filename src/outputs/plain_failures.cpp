// How a scripted run fails: one plain line on standard error and an exit status.
#include "outputs/plain_failures.h"

#include <cstdlib>

#include "outputs/run_state.h"

namespace outputs {

// Searches failure_table row by row, so a new Failure needs its row there; fail() asks for the
// status last, after its line is written.
std::uint32_t status_of(Failure failure) {
  for (const FailureRow& row : failure_table) {
    if (row.failure == failure) return row.status;
  }
  // Only a failure missing from the table gets here: a fault of the program itself.
  std::abort();
}

// Causes without a failure of their own end as open_failure, which check_folder gets by passing
// `other`.
Failure failure_of(platform::OpenFailure failure) {
  switch (failure) {
    case platform::OpenFailure::not_found: return Failure::not_found;
    case platform::OpenFailure::access_denied: return Failure::access_denied;
    case platform::OpenFailure::no_such_device: return Failure::no_such_device;
    case platform::OpenFailure::bad_name: return Failure::bad_name;
    case platform::OpenFailure::too_many_open:
    case platform::OpenFailure::sharing_conflict:
    case platform::OpenFailure::already_exists:
    case platform::OpenFailure::other:
    case platform::OpenFailure::none: break;
  }
  return Failure::open_failure;
}

std::string reason_of(int native_error) {
  std::string reason = platform::describe_error(native_error);
  // A system message may end in a line break, which would split the one-line report: "Denied.\r\n"
  // becomes "Denied.".
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) {
    reason.pop_back();
  }
  // With no text left, code 5 reads "error 5".
  if (reason.empty()) reason = "error " + std::to_string(native_error);
  return reason;
}

void fail(Failure failure, std::string_view subject, std::string_view reason) {
  // If the end is already claimed, this call waits instead of cleaning up and reporting a second
  // time.
  if (!claim_end()) platform::wait_for_the_end();
  remove_temporaries();
  // An empty subject, as for an empty output name, would otherwise print "injgen: : ".
  if (subject.empty()) {
    write_line_signal_safe({"injgen: ", reason});
  } else {
    write_line_signal_safe({"injgen: ", subject, ": ", reason});
  }
  platform::exit_process(status_of(failure));
}

// The temporary string from reason_of lives until the call ends, so fail() may view it.
void fail_with_error(Failure failure, std::string_view subject, int native_error) {
  fail(failure, subject, reason_of(native_error));
}

}  // namespace outputs
